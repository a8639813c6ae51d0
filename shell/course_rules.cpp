// The rules the root scene and the main control bar keep: the root scene
// reaches its main screen, and every control it wires or hides on a frame is
// there from that frame on.

#include "runtime/playing_speed.h"
#include "shell/about_panel.h"
#include "shell/root_wiring.h"
#include "shell/section.h"

namespace lp::shell {

void checkCourse(CourseCheck& check) {
    const SymbolDef* root = check.root();
    if (!root) return;
    if (root->frames < kMainScreen)
        check.add(
            "/", 0,
            "has " + std::to_string(root->frames) + " frames; the main screen is frame " + std::to_string(kMainScreen));
    for (std::string_view p : paths::kRequired) check.pathExists(p);
    check.onRootFrames(paths::a1, 1, kMainScreen, "as frame 1 sets its hand cursor");
    check.takesClicks(paths::a1);
    for (const WiredClick& w : kRootClicks) {
        check.onRootFrames(w.control.name, w.control.frame, kMainScreen, "");
        check.takesClicks(w.control.name);
    }
    for (const char* p : kHiddenAtStart) check.onRootFrames(p, 1, kMainScreen, "as frame 1 hides it");
    // The slider wires its thumb when it appears.
    check.onRootFrames(paths::volumeslider, kMainScreen, kMainScreen, "the main screen");
    if (const SymbolDef* s = check.clip(paths::volumeslider))
        if (const SymbolDef* thumb = check.holdsChild(paths::volumeslider, *s, "sc", 1, 1);
            thumb && thumb->kind != SymbolKind::Slider)
            check.add(paths::volumeslider, 1, "sc must be a slider");
    // The speed control: wired on frame 1, a frame for each speed.
    check.onRootFrames(paths::speedb, 1, kMainScreen, "");
    check.takesClicks(paths::speedb);
    if (const SymbolDef* s = check.clip(paths::speedb); s && s->frames < static_cast<int>(kPlayingSpeeds.size()))
        check.add(paths::speedb, 1,
                  "needs a frame for each of the " + std::to_string(kPlayingSpeeds.size()) + " speeds");
    checkAboutPanel(check);
}

}  // namespace lp::shell
