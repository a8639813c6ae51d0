// The lesson at a slower speed: a course track stretched as the player
// stretches it (decoded, then through Rubber Band with its pitch and
// formants kept), with each of Rubber Band's engines. Its counters:
// played_s, the seconds an iteration plays (its CPU time over them is the
// share of a core the stretch takes while it sounds), and cents, the median difference between the pitch of the
// stretched speech and the original's at the same place (melody's tracker,
// over the frames voiced in both); players is 1 for the player's engine.
//
//   lp_stretch_bench [benchmark options]     the two engines at 70 %
//   lp_stretch_bench --cents A.wav B.wav S   the cents of B, A stretched to
//                                            speed S by another program

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "melody/pitch.h"
#include "platform/audio/sound_file.h"
#include "platform/audio/track_stretch.h"

namespace {

using lp::audio::Frame;
using lp::audio::SoundFile;
using lp::audio::StretchEngine;
using lp::audio::TrackStretch;

constexpr int kRate = 44100;
constexpr double kSpeed = 0.7;
// The first 20 s of lesson 1's track: a dialogue of several voices. The
// environment's LP_STRETCH_SECONDS shortens it (bench/run --quick).
double seconds() {
    const char* s = std::getenv("LP_STRETCH_SECONDS");
    return s ? std::max(1.0, std::atof(s)) : 20.0;
}
const std::string kTrack = std::string(LP_BINARY_DIR) + "/course-pack/sounds/l1.flac";

std::vector<float> readLeft(SoundFile& file, std::size_t frames, TrackStretch* stretch) {
    std::vector<Frame> chunk(4096);
    std::vector<float> out;
    out.reserve(frames);
    while (out.size() < frames) {
        std::size_t want = std::min(chunk.size(), frames - out.size());
        std::size_t got = stretch ? stretch->pull(file, chunk.data(), want) : file.read(chunk.data(), want);
        if (got == 0) break;
        for (std::size_t i = 0; i < got; ++i) out.push_back(chunk[i].l);
    }
    return out;
}

// The median of |cents| between slowed and original at the same place in
// the speech: the slowed track's frame k / speed against the original's k.
double medianCents(const std::vector<float>& original, const std::vector<float>& slowed, double speed) {
    std::vector<double> a = melody::pitchTrack(original, kRate), b = melody::pitchTrack(slowed, kRate);
    std::vector<double> cents;
    for (std::size_t k = 0; k < a.size(); ++k) {
        auto j = static_cast<std::size_t>(std::lround(static_cast<double>(k) / speed));
        if (j >= b.size() || a[k] <= 0 || b[j] <= 0) continue;
        cents.push_back(std::fabs(1200 * std::log2(b[j] / a[k])));
    }
    if (cents.empty()) return NAN;
    std::nth_element(cents.begin(), cents.begin() + static_cast<std::ptrdiff_t>(cents.size() / 2), cents.end());
    return cents[cents.size() / 2];
}

void BM_Stretch(benchmark::State& state) {
    const StretchEngine engines[] = {StretchEngine::Faster, StretchEngine::Finer, StretchEngine::FinerShort};
    const char* names[] = {"faster", "finer", "finer, short window"};
    const StretchEngine engine = engines[state.range(0)];
    state.SetLabel(names[state.range(0)]);
    const auto in = static_cast<std::size_t>(seconds() * kRate), out = static_cast<std::size_t>(in / kSpeed);
    std::string why;
    auto file = SoundFile::open(kTrack, why);
    if (!file) {
        state.SkipWithError(("the course's track: " + why).c_str());
        return;
    }
    std::vector<float> slowed;
    for (auto _ : state) {
        file->seek(0);
        TrackStretch stretch(kSpeed, file->channels(), engine);
        slowed = readLeft(*file, out, &stretch);
        benchmark::DoNotOptimize(slowed.data());
    }
    file->seek(0);
    std::vector<float> original = readLeft(*file, in, nullptr);
    state.counters["cents"] = medianCents(original, slowed, kSpeed);
    // The seconds one iteration plays: its CPU time over these is the share
    // of a core the stretch takes while it sounds.
    state.counters["played_s"] = static_cast<double>(out) / kRate;
    state.counters["players"] = engine == TrackStretch::kEngine;  // the engine the player uses
}
BENCHMARK(BM_Stretch)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

std::vector<float> readWav(const char* path) {
    std::string why;
    auto file = SoundFile::open(path, why);
    if (!file) {
        std::fprintf(stderr, "lp_stretch_bench: %s: %s\n", path, why.c_str());
        std::exit(2);
    }
    return readLeft(*file, static_cast<std::size_t>(file->frames()), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--cents") {
        std::printf("%.2f\n", medianCents(readWav(argv[2]), readWav(argv[3]), std::atof(argv[4])));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
