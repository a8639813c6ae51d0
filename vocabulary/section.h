#pragma once
// The vocabulary panel voc: one page per lesson in one closable panel,
// opened by the vocabulary control of the main screen.

#include "content/course_rules.h"
#include "runtime/stage.h"
#include "shell/closable_panel.h"

namespace lp::vocabulary {

// voc as a closable panel: its ten segments and its close control.
const shell::ClosablePanel& vocPanel();

void install(Stage& stage);
void checkCourse(CourseCheck& check);

}  // namespace lp::vocabulary
