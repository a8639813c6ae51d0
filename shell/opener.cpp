/*
 * Registers a click handler as an action of the control's own root frame; a click then runs the
 * opening callback before the lesson calls, all on the clicked control's stage.
 */
#include "shell/opener.h"

#include "lesson/operations.h"

namespace lp::shell {

void openOverLesson(Clip& opener, OpenAction open) {
    open(opener);
    Stage& s = opener.stage();
    lesson::stopAllTracks(s);
    lesson::resetPauseTimer(s);
}

void installOpener(Stage& stage, RootControl control, const char* key, OpenAction open) {
    // The click is attached only once the root scene runs this frame.
    stage.addFrameAction("/", control.frame, [control, key, open](Clip& root) {
        root.stage().at(control.name).on(Event::Click, key, [open](Clip& c) { openOverLesson(c, open); });
    });
}

void checkOpener(CourseCheck& check, RootControl control, std::string_view why) {
    check.onRootFrames(control.name, control.frame, kMainScreen, why);
    check.takesClicks(control.name);
}

}  // namespace lp::shell
