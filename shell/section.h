#pragma once
// The application shell: the root scene (start-up, the wiring frames of the
// intro, the stop on the main screen, the Back key, exit), the main
// control bar, the about panel and the outside links.

#include "content/course_rules.h"
#include "runtime/stage.h"

namespace lp::shell {

void install(Stage& stage);
void checkCourse(CourseCheck& check);

}  // namespace lp::shell
