#pragma once
// The one list of the system's sections. Each section installs its frame
// actions and handlers on a stage and states the rules its content keeps;
// the players, the course check and the tests all go through this list.

#include <span>
#include <string_view>
#include <vector>

#include "content/course_rules.h"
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
};

std::span<const Section> sections();

// Attaches every section's frame actions to the stage, before it starts.
void installSections(Stage& stage);

// Every breach of the pack against every section's rules, section by section.
std::vector<Breach> checkCourse(const PackDef& pack);

// The section whose behaviour causes this content warning; empty when none
// does and the warning is a fault.
std::string_view expectedWarningOf(std::string_view warning);

}  // namespace lp
