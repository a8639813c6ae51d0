#include "lesson/lesson_menu.h"

#include <string>

#include "lesson/page_table.h"
#include "lesson/pause_timer.h"
#include "lesson/tracks.h"

namespace lp::lesson {

const char* cardLabel(int lesson) {
    static const char* const labels[] = {"L1", "L2", "L3", "L4", "L5", "L6", "l7", "l8", "l9", "l10"};
    return labels[lesson - 1];
}

namespace {

// The track that a lesson button halts: lessons 5 to 7 stop mysound, every
// other lesson stops mysound2; no button stops mysound3.
const char* trackStoppedBy(int lesson) { return lesson >= 5 && lesson <= 7 ? "mysound" : "mysound2"; }

void goToLesson(Stage& s, int k) {
    if (k == 1) playMysoundFromFrame2(s);
    if (k == 1)
        s.at("txtcon").stopAt(1);
    else
        s.at("txtcon").stopAt("l" + std::to_string(k));
    s.at("lessontitel").stopAt(k);
    resetPauseTimer(s);
    s.at("voc").stopAt("textls" + std::to_string(k));
    s.at("conver1").stopAt(cardLabel(k));
    stopTrack(s, trackStoppedBy(k));
}

}  // namespace

void installLessonMenu(Stage& stage) {
    stage.addFrameAction(kLessonMenu, 1, [](Clip& menu) {
        menu.stop();
        for (int k = 1; k <= kLessons; ++k) {
            Clip& button = menu.stage().at(std::string(kLessonMenu) + "/lesson" + std::to_string(k));
            button.setHandCursor(true);
            // Hover looks use roll events, so moving among a button's parts
            // does not replay them.
            button.on(Event::RollOver, "hoverLook", [](Clip& b) { b.play(); });
            button.on(Event::RollOut, "hoverLook", [](Clip& b) { b.play(); });
            button.on(Event::Click, "goToLesson", [k](Clip& b) { goToLesson(b.stage(), k); });
        }
    });
}

void installLessonTitles(Stage& stage) {
    stage.addFrameAction("lessontitel", 1, [](Clip& self) { self.stop(); });
    for (int k = 2; k <= kLessons; ++k) {
        stage.addFrameAction("lessontitel", k, [k](Clip& self) {
            // Titles 2 to 6 stop before moving the card, 7 to 10 after; both
            // orders leave the same state.
            if (k <= 6) self.stop();
            self.stage().at("conver1").stopAt(cardLabel(k));
            if (k > 6) self.stop();
        });
    }
}

}  // namespace lp::lesson
