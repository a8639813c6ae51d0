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
constexpr SectionWarning kShellWarnings[] = {
    {"no clip at txtcon", "a control of the bar clicked before the sentence pages come onto the root scene"}};

constexpr Section kSections[] = {
    {"shell", shell::install, shell::checkCourse, kShellWarnings, nullptr},
    {"lesson", lesson::install, lesson::checkCourse, {}, nullptr},
    {"vocabulary", vocabulary::install, vocabulary::checkCourse, {}, nullptr},
    {"quiz", quiz::install, quiz::checkCourse, {}, nullptr},
    {"recorder", recorder::install, recorder::checkCourse, {}, nullptr},
    {"grammar", grammar::install, grammar::checkCourse, {}, grammar::checkSpeech},
    {"shadowing", shadowing::install, shadowing::checkCourse, {}, nullptr},
    {"keys", keys::install, keys::checkCourse, {}, nullptr},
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

std::vector<Breach> checkCourseSpeech(const PackDef& pack, const VoicingReader& read) {
    CourseCheck check(pack);
    for (const Section& s : kSections)
        if (s.checkSpeech) s.checkSpeech(check, read);
    // A pack without a root scene is the other rules' to report.
    std::vector<Breach> out;
    for (const Breach& b : check.breaches())
        if (b.clip != "/") out.push_back(b);
    return out;
}

std::string_view expectedWarningOf(std::string_view warning) {
    for (const Section& s : kSections)
        for (const SectionWarning& w : s.expectedWarnings)
            if (w.text == warning) return s.name;
    return {};
}

}  // namespace lp
