#pragma once
// The part of the course check that listens: it decodes the grammar
// narration clips' sounds and checks the speech in them against the
// section's rules (grammar/narration_speech.h).

#include <vector>

#include "content/course_rules.h"

namespace lp {

std::vector<Breach> checkRecordedSpeech(const PackDef& pack);

}  // namespace lp
