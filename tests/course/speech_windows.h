#pragma once
// Where speech sounds in a recording: 10 ms windows, each voiced when louder
// than -45 dB. The course's track tests and the slowed-down lesson's mix use
// the same measure.

#include <sndfile.h>

#include <cmath>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "runtime/defs.h"

namespace lp::test {

inline constexpr double kWindow = 0.010;  // seconds of one loudness window
inline constexpr double kSilentDb = -45;  // a window quieter than this is silence

// The first channel of a sound file and its rate; empty if it does not decode.
inline std::vector<float> firstChannel(const std::string& path, int& rate) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return {};
    std::vector<float> all(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(f, all.data(), info.frames);
    sf_close(f);
    rate = info.samplerate;
    std::vector<float> out;
    for (std::size_t i = 0; i < all.size(); i += static_cast<std::size_t>(info.channels)) out.push_back(all[i]);
    return out;
}

// Whether each window of a mono recording sounds.
inline std::vector<bool> voicedWindows(const std::vector<float>& samples, int rate) {
    const auto w = static_cast<std::size_t>(kWindow * rate);
    std::vector<bool> out(samples.size() / w);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double sum = 0;
        for (std::size_t j = i * w; j < (i + 1) * w; ++j) sum += static_cast<double>(samples[j]) * samples[j];
        out[i] = 10 * std::log10(sum / static_cast<double>(w) + 1e-20) > kSilentDb;
    }
    return out;
}

struct Span {
    int from, cue;  // frames: the stretch [from, cue) ends where the cue frame starts
    std::string label;
};

// The stretches of a track: from its first frame after the idle frame (or
// after a cue frame) to the next cue frame.
inline std::vector<Span> spans(const SymbolDef& s) {
    std::map<int, std::string> labelAt;
    for (const auto& [l, f] : s.labels) labelAt[f] = l;
    std::vector<Span> out;
    int from = 2;
    for (int cue : s.marks.at("cue")) {
        out.push_back({from, cue, labelAt.count(from) ? labelAt[from] : "the closing line"});
        from = cue + 1;
    }
    return out;
}

}  // namespace lp::test
