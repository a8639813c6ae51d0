#pragma once
// The quiz: thirty typed-answer questions in the question deck levelqiz of
// the closable panel quizehome, opened by the quiz control on the main
// screen.

#include "content/course_rules.h"
#include "runtime/stage.h"
#include "shell/closable_panel.h"

namespace lp::quiz {

// quizehome as a closable panel: rest 2, open 15, the close plays from 17.
const shell::ClosablePanel& quizPanel();

void install(Stage& stage);
void checkCourse(CourseCheck& check);

}  // namespace lp::quiz
