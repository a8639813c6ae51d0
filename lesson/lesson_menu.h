#pragma once
// The lesson menu (lessonmenu/lesson1..lesson10) and the title clip
// lessontitel, which sets the conversation card conver1 as it changes.

#include "runtime/stage.h"

namespace lp::lesson {

void installLessonMenu(Stage& stage);
void installLessonTitles(Stage& stage);

}  // namespace lp::lesson
