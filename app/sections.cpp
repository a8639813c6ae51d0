#include "app/sections.h"

#include <algorithm>

#include "grammar/section.h"
#include "keys/section.h"
#include "lesson/section.h"
#include "quiz/section.h"
#include "recorder/section.h"
#include "shadowing/section.h"
#include "shell/section.h"
#include "vocabulary/section.h"

namespace lp {

namespace {

// In install order: the root scene's frame actions come first, so that on a
// frame that several sections act on, the shell's set-up runs before them.
// The control bar is live from root frame 1, but the sentence pages come
// onto the root scene only with the main screen: a click on a control that
// commands them before then reaches nothing.
constexpr std::string_view kShellWarnings[] = {"no clip at txtcon"};

constexpr Section kSections[] = {
    {"shell", shell::install, shell::checkCourse, kShellWarnings},
    {"lesson", lesson::install, lesson::checkCourse, {}},
    {"vocabulary", vocabulary::install, vocabulary::checkCourse, {}},
    {"quiz", quiz::install, quiz::checkCourse, {}},
    {"recorder", recorder::install, recorder::checkCourse, {}},
    {"grammar", grammar::install, grammar::checkCourse, {}},
    {"shadowing", shadowing::install, shadowing::checkCourse, {}},
    {"keys", keys::install, keys::checkCourse, {}},
};

}  // namespace

std::span<const Section> sections() { return kSections; }

void installSections(Stage& stage) {
    for (const Section& s : kSections) s.install(stage);
}

std::vector<Breach> checkCourse(const PackDef& pack) {
    CourseCheck check(pack);
    for (const Section& s : kSections) s.checkCourse(check);
    return check.breaches();
}

bool isExpectedWarning(std::string_view warning) {
    return std::any_of(std::begin(kSections), std::end(kSections), [&](const Section& s) {
        return std::find(s.expectedWarnings.begin(), s.expectedWarnings.end(), warning) != s.expectedWarnings.end();
    });
}

}  // namespace lp
