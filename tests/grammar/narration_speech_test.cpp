// The rules of the recorded narration on made-up voicings of l6: speech
// fills both stretches, a long silence passes only as a repeat gap, and
// nothing may sound on the idle frame, the cue frame or past the stop frame.

#include "grammar/narration_speech.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace lp::test {
namespace {

using namespace grammar;

constexpr double kFps = 24;
// Picked by its place in the table. The cases below use frame numbers of this clip, such as 6374,
// so reordering kNarration would break them.
const NarrationClip& l6() { return kNarration[7]; }
// Index of the 10 ms window that holds a moment, rounded down.
std::size_t windowAt(double seconds) { return static_cast<std::size_t>(seconds / 0.010); }
// Frames count from 1, so frame 1 starts at 0 s and frame 25 at 1 s.
double timeOf(int frame) { return (frame - 1) / kFps; }

// Speech everywhere inside the stretches, silence outside them.
Voicing filled() {
    Voicing v;
    v.voiced.assign(windowAt(timeOf(l6().stop + 1)), false);
    for (int i = 0; i < stretchCount(l6()); ++i) {
        const Stretch st = stretch(l6(), i);
        // Keeps a margin at both ends, because a window can straddle two frames: frame 6374 starts
        // at 265.542 s, inside window 26554, so 26555 is the first window wholly within it.
        // Without the margin, rounding could put speech on a neighbouring frame that must be
        // silent.
        for (std::size_t w = windowAt(timeOf(st.from)) + 1; w + 1 < windowAt(timeOf(st.to)); ++w) v.voiced[w] = true;
    }
    return v;
}

// The range must lie inside the voicing, since the index is not checked.
void silence(Voicing& v, double from, double seconds) {
    for (std::size_t w = windowAt(from); w < windowAt(from + seconds); ++w) v.voiced[w] = false;
}

TEST(NarrationSpeech, OnlyRepeatGapsMayHoldLongSilences) {
    struct Case {
        const char* what;
        std::function<void(Voicing&, SymbolDef&)> change;
        const char* breach;  // part of a breach expected; nullptr: none at all
    };
    const Case cases[] = {
        {"speech throughout", [](Voicing&, SymbolDef&) {}, nullptr},
        {"a short pause", [](Voicing& v, SymbolDef&) { silence(v, 100, 5.5); }, nullptr},
        {"a long pause", [](Voicing& v, SymbolDef&) { silence(v, 100, 7); }, "falls silent for 7.0 s from 100.0 s"},
        {"a long repeat gap",
         [](Voicing& v, SymbolDef& s) {
             silence(v, 100, 7);
             // Frame 2401 starts at 100 s, exactly where the silence begins.
             s.marks["repeat"] = {static_cast<int>(100 * kFps) + 1};
         },
         nullptr},
        {"a repeat gap that never ends",
         [](Voicing& v, SymbolDef& s) {
             // Same mark as above, but 25 s is a breach even in a repeat gap, where 7 s passes.
             silence(v, 100, 25);
             s.marks["repeat"] = {static_cast<int>(100 * kFps) + 1};
         },
         "falls silent for 25.0 s"},
        {"a silent stretch", [](Voicing& v, SymbolDef&) { silence(v, timeOf(6375), timeOf(9964) - timeOf(6375)); },
         "too little speech"},
        {"sound on the idle frame", [](Voicing& v, SymbolDef&) { v.voiced[0] = true; },
         "outside every slide's stretch"},
        {"sound on the cue frame", [](Voicing& v, SymbolDef&) { v.voiced[windowAt(timeOf(6374)) + 1] = true; },
         "outside every slide's stretch"},
        {"a sound cut short", [](Voicing& v, SymbolDef&) { v.voiced.resize(windowAt(300)); }, "ends before its stop"},
    };
    for (const Case& c : cases) {
        PackDef pack;
        // Built anew for each case, since change edits the voicing and the clip in place.
        Voicing v = filled();
        SymbolDef clip;
        c.change(v, clip);
        CourseCheck check(pack);
        checkNarrationSpeech(check, l6(), clip, v, kFps);
        std::vector<Breach> got;
        for (const Breach& b : check.breaches())
            if (b.clip == narrationPath(l6())) got.push_back(b);
        if (!c.breach) {
            EXPECT_TRUE(got.empty()) << c.what << ": " << got.front().oneLine();
            continue;
        }
        // Has to end the test when nothing was reported, because the message below reads
        // got.front().
        ASSERT_FALSE(got.empty()) << c.what;
        // One matching breach is enough; a case may break several rules at once.
        EXPECT_TRUE(std::any_of(got.begin(), got.end(),
                                [&](const Breach& b) { return b.rule.find(c.breach) != std::string::npos; }))
            << c.what << ": " << got.front().oneLine();
    }
}

}  // namespace
}  // namespace lp::test
