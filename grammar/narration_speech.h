#pragma once
// The rules the recorded narration keeps, given which windows of a clip's
// sound are voiced (the caller decodes it): every slide's stretch speaks,
// nothing sounds outside the stretches, and no silence longer than 6 s
// falls anywhere but in a gap to repeat in (the clip's "repeat" marks).

#include <vector>

#include "content/course_rules.h"
#include "grammar/narration_table.h"

namespace lp::grammar {

struct Voicing {
    double window = 0.010;     // seconds a window
    std::vector<bool> voiced;  // one a window, from the start of the sound
};

inline constexpr double kLongestSilence = 6.0;     // outside a repeat gap
inline constexpr double kLongestRepeatGap = 20.0;  // a repeat gap itself
inline constexpr double kGapStartsBy = 0.5;        // from its mark
inline constexpr double kLeastSpoken = 0.3;        // of each stretch

void checkNarrationSpeech(CourseCheck& check, const NarrationClip& c, const SymbolDef& clip, const Voicing& v,
                          double fps);

}  // namespace lp::grammar
