#pragma once
// The rules the recorded narration keeps, given which windows of a clip's
// sound are voiced (the caller decodes it): every slide's stretch speaks,
// nothing sounds outside the stretches, and no silence longer than 6 s
// falls anywhere but in a gap to repeat in (the clip's "repeat" marks).

#include <vector>

#include "content/course_rules.h"
#include "content/speech_check.h"
#include "grammar/narration_table.h"

namespace lp::grammar {

using lp::Voicing;

inline constexpr double kLongestSilence = 6.0;     // outside a repeat gap
inline constexpr double kLongestRepeatGap = 20.0;  // a repeat gap itself
inline constexpr double kGapStartsBy = 0.5;        // from its mark
inline constexpr double kLeastSpoken = 0.3;        // of each stretch

void checkNarrationSpeech(CourseCheck& check, const NarrationClip& c, const SymbolDef& clip, const Voicing& v,
                          double fps);

// Those rules on every narration clip of the pack, its sound read by `read`.
void checkSpeech(CourseCheck& check, const VoicingReader& read);

}  // namespace lp::grammar
