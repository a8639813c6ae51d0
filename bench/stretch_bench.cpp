// The lesson at a slower speed: a course track stretched as the player
// stretches it (decoded, then through the stretcher), with SoundTouch's
// time-domain stretch and each of Rubber Band's engines (formants kept).
// Its counters: played_s, the seconds an iteration plays (its CPU time over
// them is the share of a core the stretch takes while it sounds); cents,
// the median difference between the pitch of the stretched speech and the
// original's at the same place (melody's tracker, over the frames voiced
// in both); cents_at_lag, the same with the stretched sound moved by the
// lag_ms that suits it best (the pitch kept, apart from where the sound
// lies); players is 1 for the player's engine.
//
//   lp_stretch_bench [benchmark options]     every engine at 70 %
//   lp_stretch_bench --cents A.wav B.wav S   cents, cents_at_lag and lag_ms
//                                            of B, A stretched to speed S
//                                            by another program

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
// the speech, the slowed sound read from `lag` frames on (earlier where it
// is negative), frame k of the original against the slowed frame where it
// lands (melody::frameWhenSlowed: 8.6 ms later at 70 % than frame k / speed,
// the mapping this bench used before, which favoured a stretch whose sound
// comes early).
double medianCents(const std::vector<double>& a, const std::vector<float>& slowed, double speed, long lag = 0) {
    std::vector<float> shifted(static_cast<std::size_t>(std::max(0L, -lag)), 0.0f);
    shifted.insert(shifted.end(), slowed.begin() + std::clamp(lag, 0L, static_cast<long>(slowed.size())), slowed.end());
    const std::vector<double> b = melody::pitchTrack(shifted, kRate);
    std::vector<double> cents;
    for (std::size_t k = 0; k < a.size(); ++k) {
        const std::size_t j = melody::frameWhenSlowed(k, speed);
        if (j >= b.size() || a[k] <= 0 || b[j] <= 0) continue;
        cents.push_back(std::fabs(1200 * std::log2(b[j] / a[k])));
    }
    if (cents.empty()) return NAN;
    std::nth_element(cents.begin(), cents.begin() + static_cast<std::ptrdiff_t>(cents.size() / 2), cents.end());
    return cents[cents.size() / 2];
}

// The pitch kept, apart from where the sound lies: the median cents at
// the slowed sound's own place (lags of up to 30 ms either way, in 1 ms
// steps), and that lag in ms (positive: the slowed sound comes late).
struct Pitch {
    double atPlace, best, lagMs;
};
Pitch pitchKept(const std::vector<float>& original, const std::vector<float>& slowed, double speed) {
    const std::vector<double> a = melody::pitchTrack(original, kRate);
    Pitch p{medianCents(a, slowed, speed), NAN, 0};
    for (int ms = -30; ms <= 30; ++ms) {
        const double c = medianCents(a, slowed, speed, std::lround(ms * kRate / 1000.0));
        if (!(c >= p.best)) p.best = c, p.lagMs = ms;
    }
    return p;
}

const StretchEngine kEngines[] = {StretchEngine::TimeDomain, StretchEngine::Faster, StretchEngine::Finer,
                                  StretchEngine::FinerShort};
const char* const kNames[] = {"SoundTouch", "Rubber Band faster", "Rubber Band finer",
                              "Rubber Band finer, short window"};

void BM_Stretch(benchmark::State& state) {
    const StretchEngine engine = kEngines[state.range(0)];
    state.SetLabel(kNames[state.range(0)]);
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
    const Pitch pitch = pitchKept(original, slowed, kSpeed);
    state.counters["cents"] = pitch.atPlace;
    state.counters["cents_at_lag"] = pitch.best;
    state.counters["lag_ms"] = pitch.lagMs;
    // The seconds one iteration plays: its CPU time over these is the share
    // of a core the stretch takes while it sounds.
    state.counters["played_s"] = static_cast<double>(out) / kRate;
    state.counters["players"] = engine == TrackStretch::kEngine;  // the engine the player uses
}
BENCHMARK(BM_Stretch)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// A sentence's start on the decode thread: the stretcher made at the
// sentence's frame and the first chunk the voice's ring takes (4096
// frames) pulled from it. The voice's start allows 10 ms for opening,
// seeking and this.
void BM_StretchStart(benchmark::State& state) {
    const StretchEngine engine = kEngines[state.range(0)];
    state.SetLabel(kNames[state.range(0)]);
    std::string why;
    auto file = SoundFile::open(kTrack, why);
    if (!file) {
        state.SkipWithError(("the course's track: " + why).c_str());
        return;
    }
    std::vector<Frame> chunk(4096);
    for (auto _ : state) {
        file->seek(kRate);  // within the frames the file keeps: no decoder seek
        TrackStretch stretch(kSpeed, file->channels(), engine);
        for (std::size_t got = 0; got < chunk.size();) {
            const std::size_t k = stretch.pull(*file, chunk.data() + got, chunk.size() - got);
            if (k == 0) break;
            got += k;
        }
        benchmark::DoNotOptimize(chunk.data());
    }
}
BENCHMARK(BM_StretchStart)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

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
        const Pitch p = pitchKept(readWav(argv[2]), readWav(argv[3]), std::atof(argv[4]));
        std::printf("%.2f %.2f %.0f\n", p.atPlace, p.best, p.lagMs);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
