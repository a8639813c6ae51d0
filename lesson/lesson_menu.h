#pragma once
// The lesson menu (lessonmenu/lesson1..lesson10) and the title clip
// lessontitel, which sets the conversation card conver1 as it changes.

#include "runtime/stage.h"

namespace lp::lesson {

inline constexpr const char* kLessonMenu = "lessonmenu";

// The conversation card label of lesson k: "L1".."L6", then "l7".."l10".
const char* cardLabel(int lesson);

void installLessonMenu(Stage& stage);
void installLessonTitles(Stage& stage);

}  // namespace lp::lesson
