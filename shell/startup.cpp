// The root scene: the set-up on frame 1, the wiring frames of the intro, the
// stop on the main screen, the application handlers and the exit button.

#include "lesson/paths.h"
#include "shell/about_panel.h"
#include "shell/bar_state.h"
#include "shell/control_bar.h"
#include "shell/root_wiring.h"
#include "shell/section.h"
#include "shell/speed_control.h"

namespace lp::shell {

void onExit(Clip& c) { c.stage().host().exit(0); }

namespace {

void setUp(Clip& root) {
    Stage& s = root.stage();
    s.host().enterFullScreen();
    // The application's activate and deactivate notices change nothing: the
    // root scene holds no background sound for them to pause.
    s.onKeyDown("swallowBack", [](KeyEvent& e) {
        if (e.name == "back") e.preventDefault();
    });
    for (const char* p : kHiddenAtStart) s.at(p).setVisible(false);
    s.at(lesson::paths::timerr).setVisible(false);
    s.at(paths::a1).setHandCursor(true);
}

}  // namespace

void install(Stage& stage) {
    stage.addFrameAction("/", 1, setUp);
    installAboutPanel(stage);
    // Each control is wired on the root frame where it first appears; the
    // actions of one frame run in the order they are added.
    for (const WiredClick& w : kRootClicks)
        stage.addFrameAction("/", w.control.frame,
                             [&w](Clip& root) { root.stage().at(w.control.name).on(Event::Click, w.key, w.handler); });
    stage.addFrameAction("/", kMainScreen, [](Clip& root) { root.stop(); });
    installVolumeSlider(stage);
    installSpeedControl(stage);
    installBarState(stage);
}

}  // namespace lp::shell
