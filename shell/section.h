#pragma once
// The application shell: the root scene (start-up, the wiring frames of the
// intro, the stop on the main screen, the Back key, exit) and the main
// control bar.

#include "content/course_rules.h"
#include "runtime/stage.h"

namespace lp::shell {

void install(Stage& stage);
void checkCourse(CourseCheck& check);

}  // namespace lp::shell
