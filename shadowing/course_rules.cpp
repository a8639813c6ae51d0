// The rules the shadowing mode keeps: its two toggles and the strip on the
// main screen, each a clip of the frames the mode moves it to, and the
// strip's dots, words, message and again control on its shown frame.

#include <string>

#include "shadowing/section.h"
#include "shadowing/shadow_table.h"

namespace lp::shadowing {

namespace {

void framesOf(CourseCheck& check, const std::string& where, const SymbolDef* s, int frames) {
    if (s && (s->kind != SymbolKind::Clip || s->frames != frames))
        check.add(where, 0, "must be a clip of " + std::to_string(frames) + " frames");
}

}  // namespace

void checkCourse(CourseCheck& check) {
    if (!check.root()) return;
    for (const shell::RootControl& c : {kModeControl, kLoopControl}) {
        check.onRootFrames(c.name, c.frame, shell::kMainScreen, "");
        framesOf(check, c.name, check.clip(c.name), c.name == kModeControl.name ? kOnFrame + 1 : kOnFrame);
    }
    check.onRootFrames(paths::shadow, shell::kMainScreen, shell::kMainScreen, "");
    const SymbolDef* strip = check.clip(paths::shadow);
    framesOf(check, paths::shadow, strip, kOnFrame);
    if (!strip) return;
    auto child = [&](const std::string& path, int frames) {
        const std::string name = path.substr(std::string(paths::shadow).size() + 1);
        const SymbolDef* s = check.holdsChild(paths::shadow, *strip, name, kOnFrame, kOnFrame);
        if (frames > 0) framesOf(check, path, s, frames);
        return s;
    };
    if (const SymbolDef* m = child(paths::mesg, 0); m && m->kind != SymbolKind::TextField)
        check.add(paths::mesg, 0, "must be a text field");
    if (child(paths::again, 0)) check.takesClicks(paths::again);
    for (int c = 0; c < kColumns; ++c) {
        child(paths::modelDot(c), kDotFrames);
        child(paths::takeDot(c), kDotFrames);
    }
    for (int w = 0; w < kWords; ++w) {
        const SymbolDef* slot = child(paths::word(w), kWordFrames);
        if (slot && !check.holdsChild(paths::word(w), *slot, "txt", 2, kWordFrames)) continue;
    }
}

}  // namespace lp::shadowing
