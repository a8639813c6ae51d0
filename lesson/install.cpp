/*
 * Hands one stage to five installers in turn; each registers frame actions that drive the lesson's
 * clips later.
 */
#include "lesson/lesson_menu.h"
#include "lesson/pause_timer.h"
#include "lesson/section.h"
#include "lesson/sentence_pages.h"
#include "lesson/tracks.h"

namespace lp::lesson {

void install(Stage& stage) {
    installSentencePages(stage);
    installTracks(stage);
    installPauseTimer(stage);
    installLessonMenu(stage);
    installLessonTitles(stage);
}

}  // namespace lp::lesson
