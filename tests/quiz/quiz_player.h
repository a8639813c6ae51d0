#pragma once
// The bundled course on its main screen, with helpers for the quiz: the
// deck's children by question, the expected answers the pack carries.

#include "quiz/quiz_table.h"
#include "tests/lesson/course_player.h"

namespace lp::test {

struct QuizPlayer : CoursePlayer {
    QuizPlayer() { toMainScreen(); }
    Clip& panel() { return at(quiz::paths::quizehome); }
    Clip& deck() { return at(quiz::paths::levelqiz); }
    std::string verdict() { return at(quiz::paths::ansewer).currentLabel(); }
    std::string answer(int q) { return stage.pack().settings.at(quiz::answerSetting(q)); }
    // Opens the panel and waits until it stands open.
    void open() {
        click(quiz::paths::quizee);
        ASSERT_GE(tickUntil([&] { return !panel().isPlaying(); }, 100), 0);
        ASSERT_EQ(panel().currentFrame(), quiz::kPanelOpen);
    }
    // Steps the deck with its own controls onto frame f.
    void goTo(int f) {
        for (int n = 0; n < quiz::kDeckFrames && deck().currentFrame() != f; ++n)
            click(deck().currentFrame() < f ? quiz::paths::nextp : quiz::paths::prevp);
        ASSERT_EQ(deck().currentFrame(), f) << "the deck's controls do not step it there";
    }
    void type(int q, const std::string& text) { at(quiz::inDeck(quiz::inputName(q))).setText(text); }
    void check(int q) { click(quiz::inDeck(quiz::checkName(q))); }
    void show(int q) { click(quiz::inDeck(quiz::showName(q))); }
    std::string shown(int q) { return at(quiz::inDeck(quiz::displayName(q))).text(); }
};

}  // namespace lp::test
