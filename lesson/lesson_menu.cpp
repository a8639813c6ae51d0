#include "lesson/lesson_menu.h"

#include "lesson/operations.h"
#include "lesson/page_table.h"
#include "lesson/paths.h"

namespace lp::lesson {

namespace {

// The track that a lesson button halts: lessons 5 to 7 stop mysound, every
// other lesson stops mysound2; no button stops mysound3.
const char* trackStoppedBy(int lesson) { return lesson >= 5 && lesson <= 7 ? paths::mysound : paths::mysound2; }

void goToLesson(Stage& s, int k) {
    if (k == 1) playMysoundFromFirstSentence(s);
    if (k == 1)
        s.at(paths::txtcon).stopAt(1);
    else
        s.at(paths::txtcon).stopAt(lessonStartLabel(k));
    s.at(paths::lessontitel).stopAt(k);
    resetPauseTimer(s);
    // The vocabulary panel follows through its own handler on the button,
    // which runs after this one.
    s.at(paths::conver1).stopAt(cardLabel(k));
    stopTrack(s, trackStoppedBy(k));
}

}  // namespace

void installLessonMenu(Stage& stage) {
    stage.addFrameAction(paths::lessonmenu, 1, [](Clip& menu) {
        menu.stop();
        for (int k = 1; k <= kLessons; ++k) {
            Clip& button = menu.stage().at(paths::lessonButton(k));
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
    stage.addFrameAction(paths::lessontitel, 1, [](Clip& self) { self.stop(); });
    for (int k = 2; k <= kLessons; ++k) {
        stage.addFrameAction(paths::lessontitel, k, [k](Clip& self) {
            // Titles 2 to 6 stop before moving the card, 7 to 10 after; both
            // orders leave the same state.
            if (k <= 6) self.stop();
            self.stage().at(paths::conver1).stopAt(cardLabel(k));
            if (k > 6) self.stop();
        });
    }
}

}  // namespace lp::lesson
