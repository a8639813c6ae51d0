// The topic board: the grammar button opens it and silences the lesson; a
// click on a panel opens it and every panel above it; a close control closes
// its panel and the open panels below; hovering drives the face clips; the
// exit control leaves the section once it is live.

#include "tests/grammar/grammar_player.h"

namespace lp::test {
namespace {

using namespace grammar;

// Follows the board from its closed frame through the whole entrance, then checks that each panel,
// hover clip, stage and deck stands on its starting frame.
TEST(GrammarBoard, OpensSilencesTheLessonAndComesToRest) {
    GrammarPlayer p;
    p.ticks(5);
    // The lesson has to be sounding first, or its silence after the click would prove nothing.
    ASSERT_TRUE(p.at("mysound").isPlaying());
    EXPECT_EQ(p.board().currentFrame(), kBoardClosed);
    EXPECT_EQ(p.stage.find(panelPath(1)), nullptr) << "the closed board holds no panels";
    p.click(paths::a1);
    EXPECT_EQ(p.board().currentFrame(), kBoardFirst);
    EXPECT_FALSE(p.at("mysound").isPlaying());
    EXPECT_EQ(p.at("timerr/delaytime").currentFrame(), 1);
    // The board moves one frame a tick, so the ticks it takes to stop equal the distance between
    // the two frames; a stop on an earlier or later frame fails here.
    EXPECT_EQ(p.tickUntil([&] { return !p.board().isPlaying(); }, 400), kBoardOpen - kBoardFirst);
    for (int k = 1; k <= kPanels; ++k) {
        EXPECT_TRUE(p.panelAtRest(k)) << k;
        EXPECT_EQ(p.at(hoverPath(k)).currentFrame(), panel(k).hoverRest) << k;
        EXPECT_EQ(p.stageOf(k).currentFrame(), kStageIdle) << k;
        EXPECT_EQ(p.deck(k).currentFrame(), 1) << k;
    }
    EXPECT_TRUE(p.at(paths::exitg).handCursor());
    EXPECT_EQ(p.at(paths::grammarbackground).currentFrame(), kBackgroundShown);
    EXPECT_FALSE(p.narrating());
}

// "Above" means a higher number: a click on 3 opens 3 to 6 and leaves 1 and 2 shut. Each k gets a
// fresh player, so no panel is open from the round before.
TEST(GrammarBoard, AClickOnAPanelOpensItAndEveryPanelAbove) {
    for (int k : {3, 6, 1}) {
        GrammarPlayer p;
        p.open();
        p.clickPanel(k);
        for (int j = 1; j <= kPanels; ++j) {
            EXPECT_EQ(p.panelOpen(j), j >= k) << "click on " << k << ", panel " << j;
            // Stages have their own numbering, so the stage is looked up through panel(j) and not
            // taken as j.
            EXPECT_EQ(p.stageOpen(panel(j).stage), j >= k) << "click on " << k << ", stage " << panel(j).stage;
        }
    }
}

// Both clicks on a moving panel are judged by its frame: one tick later it must stand exactly one
// frame on, so a restart or a jump would show.
TEST(GrammarBoard, APanelOnTheMoveOrOpenIsNotChangedByAClick) {
    GrammarPlayer p;
    p.click(paths::a1);
    p.ticks(60);
    const int entering = p.panel(4).currentFrame();
    p.click(panelPath(4));
    p.ticks(1);
    EXPECT_EQ(p.panel(4).currentFrame(), entering + 1) << "a click during the entrance changes nothing";
    // Panel 5 must have finished its entrance before the next click, which would otherwise be
    // ignored just as the one on panel 4 was.
    ASSERT_GE(p.tickUntil([&] { return p.panelAtRest(6); }, 400), 0);
    p.click(panelPath(5));
    p.ticks(3);
    const int opening = p.panel(5).currentFrame();
    // Makes sure the second click really falls within the opening frames, past the one that opens
    // the stage.
    ASSERT_GT(opening, kPanelOpensStage);
    p.click(panelPath(5));
    p.ticks(1);
    EXPECT_EQ(p.panel(5).currentFrame(), opening + 1) << "a click during the opening frames changes nothing";
    p.settle();
    p.click(buttonPath(5));  // an open panel, outside its close control
    p.settle();
    EXPECT_TRUE(p.panelOpen(5) && p.panelOpen(6));
    EXPECT_TRUE(p.panelAtRest(4));
}

// With all panels open, closing 4 shuts 1 to 4 and leaves 5 and 6. When opened from 3, closing 4
// shuts 3 and 4, while 1 and 2 were at rest all along.
TEST(GrammarBoard, ACloseControlClosesItsPanelAndTheOpenPanelsBelow) {
    struct Case {
        int openFrom, close;
        std::vector<int> staysOpen;
    };
    for (const Case& c :
         {Case{1, 1, {2, 3, 4, 5, 6}}, Case{1, 4, {5, 6}}, Case{1, 6, {}}, Case{3, 4, {5, 6}}, Case{3, 3, {4, 5, 6}}}) {
        GrammarPlayer p;
        p.open();
        p.clickPanel(c.openFrom);
        p.clickClose(c.close);
        for (int j = 1; j <= kPanels; ++j) {
            const bool open = std::find(c.staysOpen.begin(), c.staysOpen.end(), j) != c.staysOpen.end();
            EXPECT_EQ(p.panelOpen(j), open) << "open from " << c.openFrom << ", close " << c.close << ": panel " << j;
            // Checked besides panelOpen so that a panel stuck between its open and rest frames
            // fails too.
            EXPECT_EQ(p.panelAtRest(j), !open) << "panel " << j;
            EXPECT_EQ(p.stageOpen(panel(j).stage), open) << "stage " << panel(j).stage;
        }
    }
}

// Two cases where the neighbour is not open when a close control is clicked: a lower panel still
// in its opening frames, and a higher one at rest.
TEST(GrammarBoard, APanelBelowStillOpeningStaysAndAPanelAboveAtRestOpens) {
    GrammarPlayer p;
    p.open();
    p.clickPanel(6);
    // A bare click, not clickPanel, because the panel has to be caught before its opening ends.
    p.click(panelPath(5));
    p.ticks(3);  // panel 5 in its opening frames
    p.click(closePath(6));
    p.settle();
    EXPECT_TRUE(p.panelOpen(5)) << "its label was not g2: it opens on";
    EXPECT_TRUE(p.panelAtRest(6));
    // Stage 1 goes with panel 6 and stage 2 with panel 5, as the last check of this test also
    // shows.
    EXPECT_FALSE(p.stageOpen(1));

    // Panel 6, above 5, rests: the close click of 5 reaches 5's open
    // handler too, which starts panel 6 opening.
    p.click(closePath(5));
    EXPECT_TRUE(p.panel(6).isPlaying());
    p.settle();
    EXPECT_TRUE(p.panelAtRest(5));
    EXPECT_TRUE(p.panelOpen(6));
    EXPECT_TRUE(p.stageOpen(1) && !p.stageOpen(2));
}

// Hovering does nothing until the button is live. After that the button, and on an open panel the
// close control, send the same face clip to "b41", and leaving sends it to "b42".
TEST(GrammarBoard, HoverPlaysThePanelsFaceClip) {
    GrammarPlayer p;
    p.click(paths::a1);
    p.ticks(10);  // but4 has not reached its frame 36
    const int before = p.face(2).currentFrame();
    p.stage.mouseOver(p.at(buttonPath(2)));
    EXPECT_EQ(p.face(2).currentFrame(), before);
    EXPECT_FALSE(p.face(2).isPlaying()) << "the button is not live yet";
    ASSERT_GE(p.tickUntil([&] { return p.panelAtRest(6); }, 400), 0);

    p.stage.mouseOver(p.at(buttonPath(2)));
    EXPECT_EQ(p.face(2).currentLabel(), "b41");
    EXPECT_TRUE(p.face(2).isPlaying());
    p.clickPanel(2);
    p.stage.mouseOver(p.at(closePath(2)));
    EXPECT_EQ(p.face(2).currentLabel(), "b41") << "the close control drives b4 inside but4";
    p.stage.mouseOut(p.at(closePath(2)));
    EXPECT_EQ(p.face(2).currentLabel(), "b42");
    // The repeated names inside movieClip_4 and movieClip_6 are two clips.
    p.stage.mouseOver(p.at(closePath(6)));
    EXPECT_EQ(p.face(6).currentLabel(), "b41");
    // Panel 4 must stay untouched by the hover on 6, which a lookup by the repeated name alone
    // could get wrong.
    EXPECT_NE(p.face(4).currentLabel(), "b41");
}

// The hand cursor is the sign that the exit is live, so the test waits for it before clicking
// again.
TEST(GrammarBoard, TheExitIsLiveFromFrame43AndClosesTheBoard) {
    GrammarPlayer p;
    p.click(paths::a1);
    p.ticks(kExitLive - 10);
    p.click(paths::exitg);
    // The early click changed nothing: the board has simply moved on one frame for each tick since
    // it opened.
    EXPECT_EQ(p.board().currentFrame(), kBoardFirst + kExitLive - 10) << "not live yet";
    EXPECT_FALSE(p.at(paths::exitg).handCursor());
    ASSERT_GE(p.tickUntil([&] { return p.at(paths::exitg).handCursor(); }, 100), 0);
    p.stage.rollOver(p.at(paths::exitg));
    EXPECT_TRUE(p.at(paths::exitg).isPlaying()) << "its hover look";
    p.click(paths::exitg);
    EXPECT_EQ(p.board().currentFrame(), kBoardClosed);
    EXPECT_FALSE(p.board().isPlaying());
    EXPECT_TRUE(p.at(paths::grammarbackground).isPlaying());
    // The closed frame holds no panels, so going back to it removes them from the stage.
    EXPECT_EQ(p.stage.find(panelPath(1)), nullptr);
}

// Leaves in the middle of a narration, then opens the board again to see that no panel, deck or
// stage keeps its old state.
TEST(GrammarBoard, LeavingSilencesTheNarrationAndTheNextOpeningStartsAfresh) {
    GrammarPlayer p;
    p.open();
    p.startDeck(3);
    p.next(3);
    p.ticks(20);
    // Without a narration under way, the silence checked after the exit would mean nothing.
    ASSERT_TRUE(p.narration("l4p3").isPlaying());
    p.click(paths::exitg);
    EXPECT_FALSE(p.narrating());
    // Stopping is not enough: each clip must also be back on its idle frame.
    for (const NarrationClip& c : kNarration) EXPECT_EQ(p.narration(c.name).currentFrame(), kNarrationIdle) << c.name;
    EXPECT_FALSE(p.at("mysound").isPlaying()) << "the lesson stays stopped";
    // Gives a delayed restart of the lesson sound time to show itself.
    p.ticks(30);
    EXPECT_FALSE(p.at("mysound").isPlaying());

    p.click(paths::a1);
    p.ticks(1);
    for (int k = 1; k <= kPanels; ++k) {
        // One tick after reopening, a panel still at or past its rest frame would have been
        // carried over from the last visit.
        EXPECT_LT(p.panel(k).currentFrame(), kPanelRest) << "panel " << k << " enters again";
        EXPECT_EQ(p.deck(k).currentFrame(), 1) << "deck " << k;
        EXPECT_EQ(p.stageOf(k).currentFrame(), kStageIdle) << "stage " << k;
    }
    EXPECT_FALSE(p.at(paths::exitg).handCursor()) << "the exit goes live again at its frame 43";
}

}  // namespace
}  // namespace lp::test
