// The learner's take analysed after it ends: the pitch track of 4 s of a
// course sentence at the microphone's 44.1 kHz, its curve and its alignment
// with the model's, on one core.

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "melody/align.h"
#include "melody/pitch.h"

namespace {

constexpr int kRate = 44100;

// 4 s of voice sounding in every frame, the costliest take: a harmonic tone
// gliding up and down an octave.
std::vector<float> voicedThroughout() {
    std::vector<float> out(4 * kRate);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        phase += 2 * 3.14159265358979 * 150 * std::pow(2.0, std::sin(static_cast<double>(i) / kRate)) / kRate;
        out[i] = static_cast<float>(0.2 * (std::sin(phase) + 0.5 * std::sin(2 * phase)));
    }
    return out;
}

// 4 s of speech from the bundled course's first lesson track (from its second
// second on), or the tone when the pack is not built.
std::vector<float> take() {
    std::vector<float> out(4 * kRate);
    SF_INFO info{};
    const std::string path = std::string(LP_BINARY_DIR) + "/course-pack/sounds/mysound.flac";
    if (SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info); f && info.samplerate == kRate) {
        std::vector<float> all(static_cast<std::size_t>(5 * kRate * info.channels));
        const sf_count_t got = sf_readf_float(f, all.data(), 5 * kRate);
        sf_close(f);
        for (std::size_t i = 0; i < out.size() && static_cast<sf_count_t>(i + kRate) < got; ++i)
            out[i] = all[(i + kRate) * static_cast<std::size_t>(info.channels)];
    } else {
        std::fprintf(stderr, "melody bench: %s not found, timing a tone\n", path.c_str());
        out = voicedThroughout();
    }
    return out;
}

void analysis(benchmark::State& state, const std::vector<float>& samples) {
    const melody::Curve model = melody::relativeCurve(melody::pitchTrack(samples, kRate));
    for (auto _ : state) {
        const melody::Curve c = melody::relativeCurve(melody::pitchTrack(samples, kRate));
        benchmark::DoNotOptimize(melody::align(model, c));
    }
    state.counters["voiced_frames"] = static_cast<double>(model.size());
}
void BM_TakeAnalysis(benchmark::State& state) { analysis(state, take()); }
BENCHMARK(BM_TakeAnalysis)->Unit(benchmark::kMillisecond);

void BM_TakeAnalysisVoicedThroughout(benchmark::State& state) { analysis(state, voicedThroughout()); }
BENCHMARK(BM_TakeAnalysisVoicedThroughout)->Unit(benchmark::kMillisecond);

}  // namespace
