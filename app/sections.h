#pragma once
// The one list of the system's sections. Each section installs its frame
// actions and handlers on a stage and states the rules its content keeps;
// the players, the course check and the tests all go through this list.

#include <span>
#include <string_view>
#include <vector>

#include "content/course_rules.h"
#include "content/speech_check.h"
#include "runtime/stage.h"

namespace lp {

// A content warning that a section's own behaviour causes on a course that
// keeps every rule (a command to a clip that is, by design, not there at
// that moment), with that cause.
struct SectionWarning {
    std::string_view text;
    std::string_view cause;
};

struct Section {
    std::string_view name;
    void (*install)(Stage&);
    void (*checkCourse)(CourseCheck&);
    // Its expected warnings; any other warning is a fault.
    std::span<const SectionWarning> expectedWarnings;
    // The rules its recorded sounds keep, heard through the reader; none.
    void (*checkSpeech)(CourseCheck&, const VoicingReader&);
};

std::span<const Section> sections();

// Attaches every section's frame actions to the stage, before it starts.
void installSections(Stage& stage);

// Every breach of the pack against every section's rules, section by section.
std::vector<Breach> checkCourse(const PackDef& pack);
// Every breach of the pack's recorded sounds against the sections' rules on
// them, the sounds read by `read`.
std::vector<Breach> checkCourseSpeech(const PackDef& pack, const VoicingReader& read);

// The section whose behaviour causes this content warning; empty when none
// does and the warning is a fault.
std::string_view expectedWarningOf(std::string_view warning);

}  // namespace lp
