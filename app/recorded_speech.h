#pragma once
// The part of the course check that listens: it decodes the pack's sounds
// for the sections' rules on recorded speech (app/sections.h).

#include <vector>

#include "content/course_rules.h"

namespace lp {

std::vector<Breach> checkRecordedSpeech(const PackDef& pack);

}  // namespace lp
