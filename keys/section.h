#pragma once
// The learner's keys: each key does what a click on its control does, by
// delivering that click, and nothing while the control is not live or
// something drawn over it (a panel, the grammar section) would take the click.

#include "content/course_rules.h"
#include "runtime/stage.h"

namespace lp::keys {

void install(Stage& stage);
void checkCourse(CourseCheck& check);

// Whether a click could reach the control now: it exists, it and every clip
// that holds it are shown and take the pointer, and it has a click handler.
bool isLive(const Clip* control);

}  // namespace lp::keys
