#pragma once
// The shadowing mode: the learner's take recorded in each repetition pause,
// played after the speaker's sentence, and the two melodies side by side on
// the melody strip; and the loop of one sentence.

#include "content/course_rules.h"
#include "runtime/stage.h"

namespace lp::shadowing {

void install(Stage& stage);
void checkCourse(CourseCheck& check);

}  // namespace lp::shadowing
