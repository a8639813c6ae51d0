#pragma once
// A sentence of the bundled course as the melody tests hear it: the first
// channel of a lesson track between a sentence's label and its cue frame.

#include <cmath>
#include <vector>

#include "tests/bundled_pack.h"
#include "tests/course/speech_windows.h"

namespace lp::test {

struct Sentence {
    std::vector<float> samples;
    int rate = 0;
};

// The n-th sentence of the track clip `track` ("mysound"); empty if the pack
// has no such sentence.
inline Sentence courseSentence(const char* track, std::size_t n) {
    const PackDef& pack = bundledPack();
    const SymbolDef* s = pack.symbol(track);
    if (!s || !s->marks.count("cue") || !pack.sounds.count(s->sound)) return {};
    Sentence out;
    std::vector<float> all = firstChannel(pack.dir + "/" + pack.sounds.at(s->sound).file, out.rate);
    const std::vector<Span> sp = spans(*s);
    if (n >= sp.size() || out.rate == 0) return {};
    auto sample = [&](int frame) {
        return static_cast<std::size_t>(std::llround((frame - 1) * out.rate / pack.stage.fps));
    };
    const std::size_t a = sample(sp[n].from), b = std::min(sample(sp[n].cue), all.size());
    out.samples.assign(all.begin() + static_cast<long>(a), all.begin() + static_cast<long>(b));
    return out;
}

}  // namespace lp::test
