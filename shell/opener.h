#pragma once
// An opener: a control on the root scene whose click opens a panel or a
// section over the lesson. The same click stops the three lesson tracks and
// cancels a pending pause, after the opening; every opener does it through
// here.

#include "content/course_rules.h"
#include "runtime/stage.h"
#include "shell/root_scene.h"

namespace lp::shell {

// Opens the panel or section; `opener` is the clicked control.
using OpenAction = void (*)(Clip& opener);

// The opener's click: `open`, then all three tracks stop, then the pause
// timer is reset.
void openOverLesson(Clip& opener, OpenAction open);

// Registers that click (under `key`) on the control's wiring frame.
void installOpener(Stage& stage, RootControl control, const char* key, OpenAction open);

// The rules an opener's content keeps: on the root scene from its wiring
// frame through the main screen, as a clip or a button that takes clicks.
void checkOpener(CourseCheck& check, RootControl control, std::string_view why = "");

}  // namespace lp::shell
