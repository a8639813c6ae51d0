// The stages and decks: opening or closing a stage silences every topic's
// narration; the start control starts the first clip from frame 2; next and
// previous move the narration with the slide; gramar2's previous control
// works only once slide 7 has been shown; gramar6's next steps twice.

#include "tests/grammar/grammar_player.h"

namespace lp::test {
namespace {

using namespace grammar;

TEST(GrammarDecks, OpeningAStageSilencesAnotherTopicAndLeavesItsDeck) {
    GrammarPlayer p;
    p.open();
    p.startDeck(1);
    p.next(1);
    p.ticks(10);
    ASSERT_TRUE(p.narration("l1").isPlaying());
    p.clickPanel(2);  // opens panels 2 to 6: stage 5 opens, stage 1 is open already
    EXPECT_FALSE(p.narrating());
    EXPECT_EQ(p.narration("l1").currentFrame(), kNarrationIdle);
    EXPECT_TRUE(p.stageOpen(1) && p.stageOpen(5));
    EXPECT_EQ(p.deck(1).currentFrame(), 3) << "the other deck stays where it was";
}

TEST(GrammarDecks, ClosingAStagePutsItsDeckOnSlideOneAndSilencesAll) {
    GrammarPlayer p;
    p.open();
    p.clickPanel(5);  // stages 2 and 1
    // Two topics narrating at once (stage 2 covers stage 1's controls, so
    // only a script gets here): the close silences both.
    p.click(deckControl(2, kStartControl));
    p.click(deckControl(1, kStartControl));
    ASSERT_TRUE(p.narration("l1").isPlaying() && p.narration("l2").isPlaying());
    p.clickClose(5);  // closes panel 5 and stage 2; panel 6 and stage 1 stay open
    EXPECT_EQ(p.deck(2).currentFrame(), 1);
    EXPECT_FALSE(p.narrating());
    EXPECT_TRUE(p.stageOpen(1));
    EXPECT_EQ(p.deck(1).currentFrame(), 2);
}

TEST(GrammarDecks, StartNextAndPreviousMoveTheNarrationWithTheSlide) {
    GrammarPlayer p;
    p.open();
    p.startDeck(1);
    EXPECT_EQ(p.narration("l1").currentFrame(), kNarrationFirst);
    EXPECT_TRUE(p.narration("l1").isPlaying());
    p.ticks(100);
    p.next(1);  // before the cue at 2300
    EXPECT_EQ(p.deck(1).currentFrame(), 3);
    EXPECT_EQ(p.narration("l1").currentLabel(), "l1");
    EXPECT_TRUE(p.narration("l1").isPlaying());
    const int cue2 = kNarration[0].cues[1];  // l1
    ASSERT_GE(p.tickUntil([&] { return p.narration("l1").currentFrame() == cue2 - 1; }, 5000), 0);
    EXPECT_EQ(p.deck(1).currentFrame(), 3) << "the skipped cue never fired";
    p.prev(1);
    EXPECT_EQ(p.deck(1).currentFrame(), 2);
    EXPECT_EQ(p.narration("l1").currentFrame(), kNarrationFirst);
    EXPECT_TRUE(p.narration("l1").isPlaying());
}

TEST(GrammarDecks, BackOnTheStartSlideTheNarrationPlaysOnAndItsCueRestartsSlideTwo) {
    GrammarPlayer p;
    p.open();
    p.startDeck(5);
    p.next(5);
    p.prev(5);
    p.prev(5);
    EXPECT_EQ(p.deck(5).currentFrame(), 1);
    EXPECT_TRUE(p.narration("l5").isPlaying());
    ASSERT_GE(p.tickUntil([&] { return p.deck(5).currentFrame() == 2; }, 6000), 0);
    EXPECT_EQ(p.narration("l5").currentFrame(), kNarrationFirst);
    EXPECT_TRUE(p.narration("l5").isPlaying());
}

TEST(GrammarDecks, Gramar2StepsBackOnlyOnceSlideSevenWasShown) {
    GrammarPlayer p;
    p.open();
    p.startDeck(2);
    for (int slide = 3; slide <= 6; ++slide) {
        p.next(2);
        p.prev(2);
        EXPECT_EQ(p.deck(2).currentFrame(), slide) << "previous does nothing yet";
    }
    p.next(2);
    EXPECT_EQ(p.deck(2).currentFrame(), 7);
    EXPECT_EQ(p.narration("l4p2").currentLabel(), "l5");
    p.prev(2);
    p.prev(2);
    EXPECT_EQ(p.deck(2).currentFrame(), 5);
    EXPECT_EQ(p.narration("l4p2").currentLabel(), "l3");
    p.prev(2);
    EXPECT_EQ(p.narration("l4p2").currentFrame(), kNarrationFirst);
    EXPECT_TRUE(p.narration("l4p2").isPlaying());
    EXPECT_EQ(p.narration("l2").currentFrame(), kNarrationFirst) << "held at the hand-over";
    EXPECT_FALSE(p.narration("l2").isPlaying());
    p.prev(2);  // slide 3 hands the narration back
    EXPECT_EQ(p.narration("l4p2").currentFrame(), kNarrationFirst);
    EXPECT_FALSE(p.narration("l4p2").isPlaying());
    EXPECT_EQ(p.narration("l2").currentLabel(), "l1");
    EXPECT_TRUE(p.narration("l2").isPlaying());
}

TEST(GrammarDecks, Gramar6NextStepsTwiceFromSlideThreeOnButNeverPastTheLast) {
    GrammarPlayer p;
    p.open();
    p.startDeck(6);
    p.next(6);
    EXPECT_EQ(p.deck(6).currentFrame(), 3);
    p.prev(6);
    p.prev(6);
    EXPECT_EQ(p.deck(6).currentFrame(), 1);
    p.click(deckControl(6, kStartControl));
    p.next(6);  // two steps: 2 -> 3, then nothing
    EXPECT_EQ(p.deck(6).currentFrame(), 3);
    EXPECT_EQ(p.narration("l6").currentLabel(), "l1");
    p.next(6);
    EXPECT_EQ(p.deck(6).currentFrame(), 3);
}

}  // namespace
}  // namespace lp::test
