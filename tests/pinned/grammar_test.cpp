// The grammar section's numbers written out: the board's frames, the exit
// clip's live and stop frames, the topic panels' frames, labels and
// children, the stages with their decks and reset frames, and the
// narration clips' cue and stop frames. Each is held against the grammar
// tables and against the built section as it plays.

#include <string>

#include "grammar/board_table.h"
#include "grammar/deck_table.h"
#include "grammar/narration_table.h"
#include "tests/grammar/grammar_player.h"
#include "tests/pinned/fact.h"

namespace lp::test {
namespace {

// The expected numbers are literals, so a changed constant shows up here instead of moving both
// sides of the comparison. The checks are expectations, so one run reports every number that
// differs.
TEST(GrammarTables, BoardExitAndPanelFramesAreTheTables) {
    expectFacts("grammar tables", {
                                      {"the board is closed on frame 1", 1, grammar::kBoardClosed},
                                      {"the board's entrance starts on frame 2", 2, grammar::kBoardFirst},
                                      {"the board stands open on frame 365", 365, grammar::kBoardOpen},
                                      {"exitg goes live on the exit clip's frame 43", 43, grammar::kExitLive},
                                      {"the exit clip stops on its frame 52", 52, grammar::kExitStop},
                                      {"grammarbackground stops at frame 2", 2, grammar::kBackgroundShown},
                                      {"a topic panel rests on frame 141", 141, grammar::kPanelRest},
                                      {"frame 142 opens the panel's stage", 142, grammar::kPanelOpensStage},
                                      {"a topic panel stands open on frame 150", 150, grammar::kPanelOpen},
                                      {"frame 151 is the guard frame", 151, grammar::kPanelGuard},
                                      {"frame 152 closes the panel's stage", 152, grammar::kPanelClosing},
                                      {"a stage is idle on frame 1", 1, grammar::kStageIdle},
                                      {"a stage opens on frame 2", 2, grammar::kStageOpening},
                                      {"a stage stands open on frame 11", 11, grammar::kStageOpen},
                                      {"a1 is wired on root frame 1", 1, grammar::kOpener.frame},
                                  });
    // The labels are character pointers, so the text has to be compared; EXPECT_EQ on two pointers
    // would compare addresses.
    EXPECT_STREQ(grammar::kRestLabel, "g1") << "grammar tables: \"g1\" on frame 141";
    EXPECT_STREQ(grammar::kOpenLabel, "g2") << "grammar tables: \"g2\" on frame 150";
    EXPECT_STREQ(grammar::kClosingLabel, "g3") << "grammar tables: \"g3\" on frame 152";
    EXPECT_EQ(grammar::paths::exitg, std::string("grammar/grammer/grammarexit/exitg"));
}

// Holds each topic panel's row against the section's table and then against the opened board.
// After that it closes two panels to time the way back to rest.
TEST(GrammarTables, TopicPanelRowsAreTheTableAndTheBuiltBoard) {
    struct Row {
        const char* panel;
        // Runs against the panel number: panel 1 opens stage 6 and panel 6 opens stage 1, so the
        // two always add up to 7. The stage test below relies on this when it looks up a stage's
        // panel.
        int stage;
        const char *close, *hover, *face, *button, *in, *out;
        // hoverRest is the hover clip's own frame, while lastAction is a frame of the panel, the
        // one from which it goes back to rest.
        int hoverRest, lastAction;
    } rows[] = {
        {"movieClip_1", 6, "movieClip_13", "but5", "b1", "button_1", "b51", "b52", 28, 161},
        {"movieClip_2", 5, "movieClip_12", "but4", "b4", "button_2", "b41", "b42", 36, 160},
        {"movieClip_3", 4, "movieClip_11", "but3", "bu3", "button_3", "b51", "b52", 36, 160},
        {"movieClip_4", 3, "movieClip_10", "but6", "bu6", "button_6", "b41", "b42", 36, 160},
        {"movieClip_5", 2, "movieClip_9", "but1", "bu1", "button_5", "b51", "b52", 36, 160},
        {"movieClip_6", 1, "movieClip_7", "but6", "bu6", "button_6", "b41", "b42", 36, 160},
    };
    GrammarPlayer p;
    p.open();
    for (int k = 1; k <= 6; ++k) {
        // Rows stand in panel order, so panel k is row k - 1. A row out of place fails on its name
        // first.
        const Row& r = rows[k - 1];
        const grammar::TopicPanel& t = grammar::panel(k);
        const std::string in = std::string(" (topic panel table, row ") + r.panel + ")";
        EXPECT_STREQ(t.name, r.panel) << in;
        EXPECT_EQ(t.stage, r.stage) << "opens stageg" << r.stage << in;
        EXPECT_STREQ(t.closeControl, r.close) << in;
        EXPECT_STREQ(t.hoverClip, r.hover) << in;
        EXPECT_STREQ(t.face, r.face) << in;
        EXPECT_STREQ(t.button, r.button) << in;
        EXPECT_STREQ(t.hoverIn, r.in) << in;
        EXPECT_STREQ(t.hoverOut, r.out) << in;
        EXPECT_EQ(t.hoverRest, r.hoverRest) << "hover clip rests on frame " << r.hoverRest << in;
        EXPECT_EQ(t.lastAction, r.lastAction) << "last panel action on frame " << r.lastAction << in;

        const std::string panel = std::string("grammar/grammer/") + r.panel;
        // From here on the built board is read, with the frames as literals again, so that the
        // table and the clip can't agree on the same wrong number.
        EXPECT_EQ(p.at(panel).currentFrame(), 141) << "rests on frame 141" << in;
        EXPECT_FALSE(p.at(panel).isPlaying()) << in;
        EXPECT_EQ(p.labelFrame(panel, "g1"), 141) << in;
        EXPECT_EQ(p.labelFrame(panel, "g2"), 150) << in;
        EXPECT_EQ(p.labelFrame(panel, "g3"), 152) << in;
        // Hover clip names repeat between panels (but6 is in panels 4 and 6), so the path has to
        // go through the panel.
        const std::string hover = panel + "/" + r.hover;
        EXPECT_EQ(p.at(hover).currentFrame(), r.hoverRest) << "the hover clip rests on " << r.hoverRest << in;
        EXPECT_FALSE(p.at(hover).isPlaying()) << in;
        EXPECT_TRUE(p.at(hover + "/" + r.button).exists()) << in;
        // The hover labels lie in the face clip, not in the hover clip around it. A missing label
        // would leave the table naming a place the face doesn't have.
        EXPECT_TRUE(p.at(hover + "/" + r.face).def().labels.count(r.in)) << r.in << in;
        EXPECT_TRUE(p.at(hover + "/" + r.face).def().labels.count(r.out)) << r.out << in;
    }
    // Panel 1 alone closes over one frame more: it comes back to rest from
    // its last action on frame 161, the others from 160.
    for (int k : {1, 2}) {
        // A new player, so that the closing is timed on a board where only this panel has been
        // used.
        GrammarPlayer q;
        q.open();
        q.clickPanel(k);
        // The panel must stand open before the close click, or the ticks counted below would not
        // be those of a closing from rest.
        ASSERT_EQ(q.panel(k).currentFrame(), 150);
        q.click(grammar::closePath(k));
        // The close click puts the panel on 152 and the count starts there: 161 - 152 = 9 ticks
        // for panel 1, 160 - 152 = 8 for panel 2, which stands for the other five.
        EXPECT_EQ(q.tickUntil([&] { return !q.panel(k).isPlaying(); }, 100), rows[k - 1].lastAction - 152)
            << rows[k - 1].panel << " closes from 152 to its last action " << rows[k - 1].lastAction
            << " (topic panel table)";
        // The last action's frame is left within the same tick, so the panel already reads 141
        // when it stops.
        EXPECT_EQ(q.panel(k).currentFrame(), 141) << rows[k - 1].panel;
    }
}

// Walks the exit clip over the one frame that matters: on 42 the control is dead, and a single
// tick later it takes clicks and shows the hand.
TEST(GrammarTables, TheExitClipGoesLiveOnFrameFortyThreeAndComesToRestOnFiftyTwo) {
    GrammarPlayer p;
    // Clicks the opener itself instead of calling open(), because the test has to stop partway
    // through the entrance.
    p.click("a1");
    Clip& exitClip = p.at("grammar/grammer/grammarexit");
    Clip& exitg = p.at("grammar/grammer/grammarexit/exitg");
    // The clip is asked whether it exists before its frame is read, since it need not be on the
    // stage yet right after the click. The wait ends one frame short of going live.
    ASSERT_GE(p.tickUntil([&] { return exitClip.exists() && exitClip.currentFrame() == 42; }, 400), 0);
    EXPECT_FALSE(exitg.hasHandlers(Event::Click)) << "exitg is not live on the exit clip's frame 42";
    EXPECT_FALSE(exitg.handCursor());
    p.ticks(1);
    ASSERT_EQ(exitClip.currentFrame(), 43);
    EXPECT_TRUE(exitg.hasHandlers(Event::Click)) << "exitg goes live on the exit clip's frame 43";
    EXPECT_TRUE(exitg.handCursor());
    EXPECT_EQ(p.at("grammar/grammarbackground").currentFrame(), 2) << "frame 43 stops grammarbackground at 2";
    EXPECT_FALSE(p.at("grammar/grammarbackground").isPlaying());
    // Counted from frame 43, where the checks above left the clip, so 9 ticks are expected.
    EXPECT_EQ(p.tickUntil([&] { return !exitClip.isPlaying(); }, 100), 52 - 43)
        << "the exit clip stops on its frame 52";
    EXPECT_EQ(exitClip.currentFrame(), 52);
    // Longer than the board's whole run to frame 365, so a clip that looped or was started again
    // would be seen off its rest frame.
    p.ticks(400);
    EXPECT_EQ(exitClip.currentFrame(), 52) << "the exit clip stays at rest on frame 52";
    EXPECT_FALSE(exitClip.isPlaying());
}

// One grammar stage with the deck it shows. The second narration clip is null where the deck has
// only one, and the reset is a frame of the stage, not of the deck.
struct DeckRow {
    const char *stage, *deck;
    int slides;
    const char *first, *second;  // its narration clips
    const char* panel;           // the panel that opens and closes it
    int reset;
};
// In stage order, so the panels run backwards from movieClip_6. Stages 1 and 4 reset on frame 13,
// the others on 12.
constexpr DeckRow kDeckTable[] = {
    {"stageg1", "gramar1", 5, "l1", nullptr, "movieClip_6", 13},
    {"stageg2", "gramar2", 7, "l2", "l4p2", "movieClip_5", 12},
    {"stageg3", "gramar3", 5, "l3", "l4p3", "movieClip_4", 12},
    {"stageg4", "gramar4", 3, "l4p1", nullptr, "movieClip_3", 13},
    {"stageg5", "gramar5", 5, "l5", nullptr, "movieClip_2", 12},
    {"stageg6", "gramar6", 3, "l6", nullptr, "movieClip_1", 12},
};

// After the table comparison each deck is started and then closed through its panel, and the
// stage's frame is noted at the moment the deck is back on slide 1.
TEST(GrammarTables, EachStageResetsItsDeckOnItsResetFrame) {
    for (int n = 1; n <= 6; ++n) {
        const DeckRow& r = kDeckTable[n - 1];
        const grammar::Deck& t = grammar::deck(n);
        const std::string in = std::string(" (stage table, row ") + r.stage + ")";
        EXPECT_STREQ(t.stage, r.stage) << in;
        EXPECT_STREQ(t.deck, r.deck) << in;
        EXPECT_EQ(t.slides, r.slides) << r.slides << " slides" << in;
        EXPECT_EQ(t.resetFrame, r.reset) << "reset frame " << r.reset << in;
        EXPECT_STREQ(t.narration[0], r.first) << in;
        // Null becomes an empty text on both sides, since a std::string can't be built from a null
        // pointer.
        EXPECT_EQ(t.narration[1] ? std::string(t.narration[1]) : "", r.second ? r.second : "") << in;
        // Stage n belongs to panel 7 - n: stage 2 is opened by panel 5, movieClip_5.
        EXPECT_STREQ(grammar::panel(7 - n).name, r.panel) << in;

        GrammarPlayer p;
        p.open();
        p.startDeck(n);
        EXPECT_EQ(p.deck(n).totalFrames(), r.slides) << r.slides << " slides" << in;
        p.click(grammar::closePath(7 - n));
        // Stays -1 if the deck isn't back on slide 1 within 40 ticks, which no reset frame in the
        // table can match.
        int resetOn = -1;
        for (int t = 0; t < 40 && resetOn < 0; ++t) {
            // Looks before it ticks, so the stage's frame is read in the same tick in which the
            // deck went back. Ticking first would miss a reset that is already done and report a
            // later frame.
            if (p.deck(n).currentFrame() == 1)
                resetOn = p.stageOf(n).currentFrame();
            else
                p.ticks(1);
        }
        EXPECT_EQ(resetOn, r.reset) << "the deck goes back to slide 1 on the stage's frame " << r.reset << in;
        EXPECT_FALSE(p.narrating()) << "the reset frame stops all narration" << in;
        EXPECT_EQ(p.labelFrame(grammar::stagePath(n), "g1"), 2) << in;
        // The label is on 12 for every stage, so stages 1 and 4 reset one frame after it rather
        // than on it.
        EXPECT_EQ(p.labelFrame(grammar::stagePath(n), "g2"), 12) << in;
    }
}

TEST(GrammarTables, NarrationCueAndStopFramesAreTheTableAndTheBuiltClips) {
    struct Row {
        const char* clip;
        int deck;
        // Frames of the narration clip in rising order. Where a deck has two clips, the first
        // one's last cue is also its stop: l2 ends on 9394 and l3 on 8027, with l4p2 and l4p3 as
        // the second clips.
        std::vector<int> cues;
        std::vector<std::string> labels;  // one a cue, "" at a hand-over
        int stop;
    } rows[] = {
        {"l1", 1, {2300, 3791, 7483}, {"l1", "l2", "l3"}, 9929},
        {"l2", 2, {5769, 9394}, {"l1", ""}, 9394},
        {"l4p2", 2, {6894, 9145, 12880}, {"l3", "l4", "l5"}, 13729},
        {"l3", 3, {8027}, {""}, 8027},
        {"l4p3", 3, {6290, 11046}, {"l3", "l4"}, 16700},
        {"l4p1", 4, {5632}, {"l1"}, 9527},
        {"l5", 5, {5748, 11510, 15626}, {"l1", "l2", "l3"}, 18136},
        {"l6", 6, {6374}, {"l1"}, 9964},
    };
    // The section is never opened here: only the clips' definitions are read, and nothing plays.
    GrammarPlayer p;
    for (const Row& r : rows) {
        const std::string in = std::string(" (narration table, row ") + r.clip + ")";
        const grammar::NarrationClip* t = nullptr;
        for (const grammar::NarrationClip& c : grammar::kNarration)
            if (std::string(c.name) == r.clip) t = &c;
        // Stops the test if the table has no clip of that name, since everything below reads
        // through the pointer.
        ASSERT_TRUE(t) << in;
        EXPECT_EQ(t->deck, r.deck) << in;
        EXPECT_EQ(t->stop, r.stop) << "stop frame " << r.stop << in;
        // The counts must agree before the loop, which uses one index for the cues and labels of
        // both tables.
        ASSERT_EQ(t->cueCount, static_cast<int>(r.cues.size())) << in;
        const SymbolDef& def = p.narration(r.clip).def();
        EXPECT_GE(def.frames, r.stop) << "the built clip reaches its stop frame " << r.stop << in;
        for (std::size_t i = 0; i < r.cues.size(); ++i) {
            EXPECT_EQ(t->cues[i], r.cues[i]) << "slide cue " << r.cues[i] << in;
            EXPECT_EQ(t->labels[i] ? std::string(t->labels[i]) : "", r.labels[i]) << in;
            if (r.labels[i].empty()) continue;
            // The label lies after its cue and before the next cue or the stop.
            const int until = i + 1 < r.cues.size() ? r.cues[i + 1] : r.stop;
            // A label the clip lacks throws here and fails the test. With l1, the label "l1" must
            // lie on 2301 to 3790, between the cues 2300 and 3791, and "l3" on 7484 to 9928,
            // between the last cue and the stop.
            const int at = def.labels.at(r.labels[i]);
            EXPECT_TRUE(at > r.cues[i] && at < until)
                << r.labels[i] << " on frame " << at << ", outside " << r.cues[i] + 1 << " to " << until - 1 << in;
        }
    }
}

}  // namespace
}  // namespace lp::test
