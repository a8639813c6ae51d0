#include "install.h"

#include "lesson_menu.h"
#include "pause_timer.h"
#include "sentence_pages.h"
#include "tracks.h"

namespace lp::lesson {

void install(Stage& stage) {
    installSentencePages(stage);
    installTracks(stage);
    installPauseTimer(stage);
    installLessonMenu(stage);
    installLessonTitles(stage);
}

}  // namespace lp::lesson
