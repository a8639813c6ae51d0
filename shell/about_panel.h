#pragma once
// The about panel aboutt, a closable panel opened by the about button, and
// the outside links facebook and website, which open the publisher's pages
// in the system browser. None of them touches the lesson.

#include "content/course_rules.h"
#include "runtime/stage.h"
#include "shell/closable_panel.h"

namespace lp::shell {

// aboutt as a closable panel: its one segment and its close control.
const ClosablePanel& aboutPanel();

void installAboutPanel(Stage& stage);
void checkAboutPanel(CourseCheck& check);

}  // namespace lp::shell
