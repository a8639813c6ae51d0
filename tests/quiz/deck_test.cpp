// The question deck: its controls step it through the thirty questions and
// the two dividers, and stop at either end; each question's own controls
// check its own answer.

#include "quiz/quiz_table.h"
#include "tests/quiz/quiz_player.h"

namespace lp::test {
namespace {

using namespace quiz;

// Walks the deck with a QuizPlayer and reads the verdict label after each move. goTo clicks the
// deck's own next and previous controls, so in the full walk an arrival from a checked question
// also shows that stepping clears the verdict left there. The later tests type a wrong answer
// first: whether that verdict is cleared or survives tells if a frame was entered.
TEST(QuizDeck, EveryQuestionTakesItsAnswerAndTheDividersShowNone) {
    QuizPlayer p;
    p.open();
    for (int f = 1; f <= kDeckFrames; ++f) {
        p.goTo(f);
        ASSERT_EQ(p.deck().currentFrame(), f);
        EXPECT_FALSE(p.deck().isPlaying()) << f;
        EXPECT_EQ(p.verdict(), kNoVerdict) << f;
        if (!isQuestion(f)) {
            EXPECT_EQ(p.deck().find(inputName(f)), nullptr) << "divider " << f << " has no question";
            EXPECT_EQ(p.deck().find(checkName(f)), nullptr) << f;
            continue;
        }
        p.type(f, p.answer(f));
        p.check(f);
        EXPECT_EQ(p.verdict(), kRight) << "question " << f;
        p.show(f);
        EXPECT_EQ(p.shown(f), p.answer(f)) << f;
    }
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(p.host.warnings.empty()) << p.host.warnings.front();
}

TEST(QuizDeck, ADividerSetsNoVerdictAndTheStepsGoOnFromIt) {
    for (int d : kDividers) {
        QuizPlayer p;
        p.open();
        // The frame before a divider has to be a question, since the next lines use its input and
        // check control.
        p.goTo(d - 1);
        p.type(d - 1, "x");
        p.check(d - 1);
        ASSERT_EQ(p.verdict(), kWrong);
        p.click(paths::nextp);
        EXPECT_EQ(p.deck().currentFrame(), d);
        EXPECT_EQ(p.verdict(), kNoVerdict);
        p.click(paths::nextp);
        EXPECT_EQ(p.deck().currentFrame(), d + 1);
        p.click(paths::prevp);
        p.click(paths::prevp);
        EXPECT_EQ(p.deck().currentFrame(), d - 1);
    }
}

TEST(QuizDeck, NothingMovesPastEitherEnd) {
    QuizPlayer p;
    p.open();
    EXPECT_EQ(p.deck().find("prevp"), nullptr) << "no previous control on the first question";
    // With no control to click, the step is asked of the deck directly.
    p.deck().stepBack();
    EXPECT_EQ(p.deck().currentFrame(), 1);
    p.goTo(kDeckFrames);
    p.type(kDeckFrames, "x");
    p.check(kDeckFrames);
    p.click(paths::nextp);
    EXPECT_EQ(p.deck().currentFrame(), kDeckFrames);
    EXPECT_EQ(p.verdict(), kWrong) << "no frame was entered";
}

}  // namespace
}  // namespace lp::test
