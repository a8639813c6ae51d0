// The quiz panel: the quiz control opens it and stops the lesson; the close
// control closes it; a click on the quiz control anywhere but at rest puts
// it to rest at once.

#include "quiz/quiz_table.h"
#include "tests/quiz/quiz_player.h"

namespace lp::test {
namespace {

using namespace quiz;

// Follows the panel's current frame through its cycle: at rest, playing to the open frame,
// standing there, then playing from the closing frame past the last one and round to rest. The
// counts from tickUntil show that it moves one frame a tick. Each case starts a new QuizPlayer, so
// no panel state carries over.
TEST(QuizPanel, RestsOnFrameTwoFromTheStart) {
    QuizPlayer p;
    EXPECT_EQ(p.panel().currentFrame(), kPanelRest);
    EXPECT_FALSE(p.panel().isPlaying());
    EXPECT_EQ(p.deck().currentFrame(), 1);
    EXPECT_EQ(p.verdict(), kNoVerdict);
}

TEST(QuizPanel, OpensStopsTheLessonAndClosesBackToRest) {
    QuizPlayer p;
    p.ticks(5);
    ASSERT_TRUE(p.at("mysound").isPlaying());
    p.click(paths::quizee);
    EXPECT_FALSE(p.at("mysound").isPlaying());
    EXPECT_EQ(p.at("timerr/delaytime").currentFrame(), 1);
    EXPECT_EQ(p.tickUntil([&] { return !p.panel().isPlaying(); }, 100), kPanelOpen - kPanelRest);
    EXPECT_EQ(p.panel().currentFrame(), kPanelOpen);
    EXPECT_TRUE(p.at(paths::exitt3).handCursor());

    // Taken off its first frame, the deck would show a reset caused by closing.
    p.goTo(3);
    p.click(paths::exitt3);
    EXPECT_EQ(p.panel().currentFrame(), kCloseFrom);
    // It takes kPanelFrames - kCloseFrom ticks to reach the last frame, one more to wrap to frame
    // 1, and kPanelRest - 1 to come to rest.
    EXPECT_EQ(p.tickUntil([&] { return !p.panel().isPlaying(); }, 100), kPanelFrames - kCloseFrom + kPanelRest);
    EXPECT_EQ(p.panel().currentFrame(), kPanelRest);
    EXPECT_EQ(p.deck().currentFrame(), 3) << "the panel never moves the deck";
    EXPECT_TRUE(p.host.warnings.empty()) << p.host.warnings.front();
}

TEST(QuizPanel, TheQuizControlAnywhereButAtRestJumpsItToRest) {
    struct Case {
        const char* when;
        int ticksAfterOpening;  // from the first click
        bool closing;
    };
    for (const Case& c : {Case{"opening", 4, false}, Case{"open", 20, false}, Case{"closing", 3, true}}) {
        QuizPlayer p;
        p.click(paths::quizee);
        p.ticks(c.ticksAfterOpening);
        // The closing case has 3 + 20 ticks to finish opening, then is caught 3 ticks after the
        // close click.
        if (c.closing) {
            p.ticks(20);
            p.click(paths::exitt3);
            p.ticks(3);
        }
        // From rest the next click would open the panel instead, so the case means nothing unless
        // the panel is elsewhere.
        ASSERT_NE(p.panel().currentFrame(), kPanelRest) << c.when;
        p.click(paths::quizee);
        EXPECT_EQ(p.panel().currentFrame(), kPanelRest) << c.when;
        EXPECT_FALSE(p.panel().isPlaying()) << c.when;
        p.ticks(5);
        EXPECT_EQ(p.panel().currentFrame(), kPanelRest) << c.when << ": it stays at rest";
    }
}

}  // namespace
}  // namespace lp::test
