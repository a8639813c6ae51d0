#pragma once
// The lesson player: sentence pages, the three tracks and their cues, the
// repetition pause, the lesson menu, titles and cards.

#include <span>
#include <string_view>

#include "content/course_rules.h"
#include "runtime/stage.h"

namespace lp::lesson {

// Attaches every frame action of the lesson player.
void install(Stage& stage);
// The rules the course's lesson clips keep.
void checkCourse(CourseCheck& check);

}  // namespace lp::lesson
