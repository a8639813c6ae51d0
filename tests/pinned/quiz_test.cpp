// The quiz's numbers written out: the panel's frames, the deck's question
// groups and dividers, the frames that wire nextp and prevp, the feedback
// labels and the per-question names, each held against the quiz table and
// driven on the built course.

#include <string>

#include "quiz/quiz_table.h"
#include "tests/pinned/fact.h"
#include "tests/quiz/quiz_player.h"

namespace lp::test {
namespace {

// The quiz's fixed numbers and names are first compared with the quiz table alone, with no course
// running. Then a QuizPlayer opens the quiz and one deck clip is walked from frame 1 to 32 with
// nextp and back to 1 with prevp. On each frame of the way forward, the controls that belong to
// that frame are looked up by name and tested for click handlers. The deck's position carries over
// from step to step, so a missed step forward ends the walk at the next frame check.
TEST(QuizTable, PanelAndDeckNumbersAreTheTable) {
    expectFacts("quiz table",
                {
                    {"the panel rests on frame 2", 2, quiz::kPanelRest},
                    {"the panel stands open on frame 15", 15, quiz::kPanelOpen},
                    {"the close click plays the panel from frame 17", 17, quiz::kCloseFrom},
                    {"the deck has 32 frames", 32, quiz::kDeckFrames},
                    {"thirty questions", 30, quiz::kQuestions},
                    {"nextp is wired on deck frame 1", 1, quiz::kNextFrom},
                    {"prevp is wired on deck frame 2", 2, quiz::kPrevFrom},
                    {"the first divider is frame 11", 11, quiz::kDividers[0]},
                    {"the second divider is frame 22", 22, quiz::kDividers[1]},
                    {"group 1 is frames 1 to 10", 1 * 100 + 10, quiz::kGroups[0].first * 100 + quiz::kGroups[0].last},
                    {"group 2 is frames 12 to 21", 12 * 100 + 21, quiz::kGroups[1].first * 100 + quiz::kGroups[1].last},
                    {"group 3 is frames 23 to 32", 23 * 100 + 32, quiz::kGroups[2].first * 100 + quiz::kGroups[2].last},
                });
    EXPECT_STREQ(quiz::kRight, "c") << "quiz feedback table: right is \"c\"";
    EXPECT_STREQ(quiz::kWrong, "w") << "quiz feedback table: wrong is \"w\"";
    EXPECT_STREQ(quiz::kNoVerdict, "n") << "quiz feedback table: no verdict is \"n\"";
    EXPECT_EQ(quiz::checkName(7), "s7");
    EXPECT_EQ(quiz::showName(7), "ca7");
    EXPECT_EQ(quiz::inputName(7), "input_txt7");
    EXPECT_EQ(quiz::displayName(7), "c7");
    // The answers are keyed by question number, not deck frame.
    EXPECT_EQ(quiz::answerSetting(1), "quizAnswer1");
    // Each divider already passed takes one off the frame number: 12 - 1 = 11 after the first, 32
    // - 2 = 30 after both.
    EXPECT_EQ(quiz::answerSetting(12), "quizAnswer11") << "deck frame 12 holds question 11";
    EXPECT_EQ(quiz::answerSetting(32), "quizAnswer30") << "deck frame 32 holds question 30";
    EXPECT_STREQ(quiz::paths::levelqiz, "quizehome/levelqiz");
    EXPECT_STREQ(quiz::paths::ansewer, "quizehome/levelqiz/ansewer");
    EXPECT_STREQ(quiz::paths::nextp, "quizehome/levelqiz/nextp");
    EXPECT_STREQ(quiz::paths::prevp, "quizehome/levelqiz/prevp");
}

TEST(QuizTable, TheBuiltDeckWiresItsControlsOnTheirFrames) {
    QuizPlayer p;
    p.open();
    Clip& deck = p.at("quizehome/levelqiz");
    // Whether the deck's child takes clicks; a child the frame lacks does not.
    auto wired = [&](const std::string& child) {
        // The child is looked up again on each call, so the answer follows the frame the deck
        // stands on now.
        const Clip* c = deck.find(child);
        return c && c->hasHandlers(Event::Click);
    };
    ASSERT_EQ(deck.currentFrame(), 1);
    EXPECT_TRUE(wired("nextp")) << "nextp is wired on deck frame 1";
    EXPECT_FALSE(wired("prevp")) << "prevp is not wired before deck frame 2";
    EXPECT_EQ(deck.totalFrames(), 32) << "the deck has 32 frames";
    for (int frame = 1; frame <= 32; ++frame) {
        ASSERT_EQ(deck.currentFrame(), frame);
        EXPECT_FALSE(deck.isPlaying()) << "deck frame " << frame << " stops the deck";
        // No answer is checked during this walk, so the feedback must read "n" on dividers too.
        EXPECT_EQ(p.at("quizehome/levelqiz/ansewer").currentLabel(), "n") << "deck frame " << frame;
        const bool divider = frame == 11 || frame == 22;
        // Control names carry the deck frame, not the question number: frame 12 wires s12 and ca12
        // although it holds question 11.
        const std::string q = std::to_string(frame);
        EXPECT_EQ(wired("s" + q), !divider)
            << "the check control of deck frame " << frame << (divider ? " on a divider" : "");
        EXPECT_EQ(wired("ca" + q), !divider) << "the show-answer control of deck frame " << frame;
        if (frame >= 2) {
            EXPECT_TRUE(wired("prevp")) << "prevp serves deck frame " << frame;
        }
        // The last frame is left unclicked here, so the click after the loop is the one that tries
        // to pass the end.
        if (frame < 32) p.click("quizehome/levelqiz/nextp");
    }
    p.click("quizehome/levelqiz/nextp");
    EXPECT_EQ(deck.currentFrame(), 32) << "nothing moves on a step forward at frame 32";
    // The deck still stands on 32, so the first click back must land on 31, and 31 clicks reach
    // frame 1.
    for (int frame = 31; frame >= 1; --frame) {
        p.click("quizehome/levelqiz/prevp");
        EXPECT_EQ(deck.currentFrame(), frame) << "prevp steps back onto deck frame " << frame;
    }
}

}  // namespace
}  // namespace lp::test
