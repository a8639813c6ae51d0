#pragma once
// The voice recorder: the panel Recordd, opened by the record control of the
// main screen, records the microphone into memory and plays it back.

#include "content/course_rules.h"
#include "runtime/stage.h"
#include "shell/closable_panel.h"

namespace lp::recorder {

// Recordd as a closable panel: one segment, closed from its closing frame.
const shell::ClosablePanel& recorderPanel();

void install(Stage& stage);
void checkCourse(CourseCheck& check);

}  // namespace lp::recorder
