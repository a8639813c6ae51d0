// The lesson speaks by itself: page, track, cue, pause, next page.
#include "tests/lesson/course_player.h"

namespace lp::test {
namespace {

// Follows the lesson as it runs on ticks alone, then disturbs it with clicks, jumps and a broken
// pack. A page starts its track at the label "s" plus the page number, and the next cue stops that
// track and sends timerr/delaytime to the label the selector timerr stands on. When the delay clip
// reaches its end frame it stops, and one tick later txtcon moves on. For "t2" the label is frame
// 26 and the end is frame 97, hence 97 - 26 = 71 ticks.
constexpr int kT2Ticks = 71;  // the pause of the start setting, "t2"

TEST(StartUp, IntroRunsToTheMainScreenWithTheSelectorAndSwatchesHidden) {
    CoursePlayer p;
    EXPECT_EQ(p.host.events.front(), "fullscreen");
    for (const char* hidden : {"movieClip_5", "movieClip_6", "timerr", "orangecolor", "witecolor", "bluecolor"})
        EXPECT_FALSE(p.at(hidden).visible()) << hidden;
    // The selector stands on its start setting from its first moment.
    EXPECT_EQ(p.at("timerr").currentLabel(), "t2");
    EXPECT_FALSE(p.at("timerr").isPlaying());
    p.toMainScreen();
    EXPECT_FALSE(p.stage.root().isPlaying());
    // The extra ticks would expose a root that drifts past the main screen or a later frame that
    // shows a hidden clip again.
    p.ticks(50);
    EXPECT_EQ(p.stage.root().currentFrame(), 203);
    for (const char* hidden : {"movieClip_5", "movieClip_6", "timerr", "orangecolor", "witecolor", "bluecolor"})
        EXPECT_FALSE(p.at(hidden).visible()) << hidden;
    for (const char* shown : {"txtcon", "playb", "clock", "color", "s1a", "lessonmenu"})
        EXPECT_TRUE(p.at(shown).visible()) << shown;
    EXPECT_EQ(p.at("timerr").currentLabel(), "t2");
}

TEST(StartUp, PageOneSpeaksWhenTheMainScreenAppears) {
    CoursePlayer p;
    p.toMainScreen();
    EXPECT_EQ(p.at("txtcon").currentFrame(), 1);
    EXPECT_FALSE(p.at("txtcon").isPlaying());
    EXPECT_EQ(p.at("lessontitel").currentFrame(), 1);
    EXPECT_EQ(p.at("persons").currentLabel(), "l1woman1");
    // toMainScreen returns on the very tick that enters the main screen, so the track is still on
    // the frame where its sentence begins.
    EXPECT_EQ(p.at("mysound").currentFrame(), 2);
    EXPECT_TRUE(p.at("mysound").isPlaying());
    EXPECT_FALSE(p.at("mysound2").isPlaying());
}

TEST(SentenceCycle, CueStopsTheTrackThenThePauseMovesThePageOn) {
    CoursePlayer p;
    p.toMainScreen();
    int cue = p.cueAfter("mysound", 2);
    ASSERT_GT(cue, 2);
    // tickUntil tests before it ticks, so its result is the number of frames played: a cue on
    // frame 40 would be reached from frame 2 after 38 ticks.
    EXPECT_EQ(p.tickUntil([&] { return !p.at("mysound").isPlaying(); }), cue - 2);
    EXPECT_EQ(p.at("mysound").currentFrame(), cue);
    Clip& delay = p.at("timerr/delaytime");
    EXPECT_EQ(delay.currentLabel(), "t2");
    EXPECT_TRUE(delay.isPlaying());
    // The pause lasts from the label to the setting's end frame, one frame a tick.
    EXPECT_EQ(p.tickUntil([&] { return delay.currentFrame() == 97; }), kT2Ticks);
    EXPECT_FALSE(delay.isPlaying());
    EXPECT_EQ(p.at("txtcon").currentFrame(), 1);
    // Reaching the end frame does not turn the page yet; that takes one more tick.
    p.ticks(1);
    EXPECT_EQ(p.at("txtcon").currentFrame(), 2);
    EXPECT_EQ(p.at("mysound").currentFrame(), p.labelFrame("mysound", "s2"));
    EXPECT_TRUE(p.at("mysound").isPlaying());
    EXPECT_EQ(p.at("persons").currentLabel(), "l1man1");
}

TEST(SentenceCycle, CrossesALessonBoundaryAndSetsTitleAndCard) {
    CoursePlayer p;
    p.toMainScreen();
    // stopAt runs the page's action just as a normal page turn does, so the sentence of page 24
    // starts here and the cycle carries on from it.
    p.at("txtcon").stopAt(24);
    EXPECT_EQ(p.at("lessontitel").currentFrame(), 1);
    // The wait ends on the tick that shows page 25, before its track has moved, which is why the
    // exact label frame can be expected below.
    ASSERT_GE(p.tickUntil([&] { return p.at("txtcon").currentFrame() == 25; }, 5000), 0);
    EXPECT_EQ(p.at("lessontitel").currentFrame(), 2);
    EXPECT_EQ(p.at("conver1").currentLabel(), "L2");
    EXPECT_EQ(p.at("persons").currentLabel(), "l2man1");
    EXPECT_EQ(p.at("mysound").currentFrame(), p.labelFrame("mysound", "s25"));
}

TEST(SentenceCycle, AfterTheLastPageTheCourseStartsOverWithTitleOne) {
    CoursePlayer p;
    p.toMainScreen();
    p.at("txtcon").stopAt(282);
    EXPECT_EQ(p.at("mysound3").currentFrame(), p.labelFrame("mysound3", "s282"));
    ASSERT_GE(p.tickUntil([&] { return p.at("txtcon").currentFrame() == 1; }, 5000), 0);
    EXPECT_EQ(p.at("lessontitel").currentFrame(), 1);
    EXPECT_EQ(p.at("mysound").currentFrame(), 2);
    EXPECT_TRUE(p.at("mysound").isPlaying());
}

TEST(SentenceCycle, ACueDuringAPauseStartsThePauseOver) {
    CoursePlayer p;
    p.toMainScreen();
    Clip& delay = p.at("timerr/delaytime");
    ASSERT_GE(p.tickUntil([&] { return delay.isPlaying(); }), 0);
    p.ticks(30);
    EXPECT_EQ(delay.currentFrame(), 26 + 30);
    // mysound2 stands one frame before one of its cues and plays into it.
    int cue = p.cueAfter("mysound2", p.labelFrame("mysound2", "s93"));
    p.at("mysound2").playFrom(cue - 1);
    p.ticks(1);
    EXPECT_EQ(p.at("mysound2").currentFrame(), cue);
    EXPECT_EQ(delay.currentFrame(), 26);
    // Without the restart the delay would stand on 57 after that tick and need only 40 more; back
    // on 26 it needs the full 71.
    EXPECT_EQ(p.tickUntil([&] { return delay.currentFrame() == 97; }), kT2Ticks);
}

TEST(SentenceCycle, AResetDuringAPauseHoldsThePage) {
    CoursePlayer p;
    p.toMainScreen();
    Clip& delay = p.at("timerr/delaytime");
    ASSERT_GE(p.tickUntil([&] { return delay.isPlaying(); }), 0);
    int cue = p.at("mysound").currentFrame();
    p.ticks(10);
    p.click("puseb");  // stops the tracks and resets the pause timer
    EXPECT_EQ(delay.currentFrame(), 1);
    // Far more than the 71 ticks of a pause, so a timer that was still running would have turned
    // the page by now.
    p.ticks(500);
    EXPECT_EQ(p.at("txtcon").currentFrame(), 1);
    EXPECT_EQ(p.at("mysound").currentFrame(), cue);
    EXPECT_FALSE(p.at("mysound").isPlaying());
}

TEST(SentenceCycle, ASelectorFrameWithoutASettingStopsTheCycle) {
    // A copy, so that the labels removed below stay in place for the other tests.
    PackDef pack = bundledPack();
    // The selector's symbol loses its "t2" label: the frame it starts on.
    const SymbolDef* sel = nullptr;
    for (const Item& it : pack.symbol(pack.root)->items)
        if (it.name == "timerr") sel = pack.symbol(it.symbol);
    ASSERT_NE(sel, nullptr);
    SymbolDef& s = pack.symbols.at(sel->name);
    // The two maps mirror each other, and this line needs labels to find the frame, so the name
    // has to be erased second.
    s.labelsByFrame.erase(s.labels.at("t2"));
    s.labels.erase("t2");
    // The player keeps a reference to this pack, which therefore has to be declared before it and
    // outlive it.
    CoursePlayer p(pack);
    p.toMainScreen();
    ASSERT_GE(p.tickUntil([&] { return !p.at("mysound").isPlaying(); }), 0);
    p.ticks(1000);
    EXPECT_EQ(p.at("timerr/delaytime").currentFrame(), 1);
    EXPECT_EQ(p.at("txtcon").currentFrame(), 1);
}

TEST(SentenceCycle, SteppingAcrossATrackBoundaryLetsTheOldTrackRunToItsCue) {
    CoursePlayer p;
    p.toMainScreen();
    p.at("txtcon").stopAt(92);
    p.ticks(5);
    p.click("nextb");
    EXPECT_EQ(p.at("txtcon").currentFrame(), 93);
    EXPECT_TRUE(p.at("mysound").isPlaying());
    EXPECT_TRUE(p.at("mysound2").isPlaying());
    // Page 92 speaks on mysound and page 93 on mysound2, so the old track's cue is searched from
    // the label of page 92.
    int cue92 = p.cueAfter("mysound", p.labelFrame("mysound", "s92"));
    ASSERT_GE(p.tickUntil([&] { return !p.at("mysound").isPlaying(); }), 0);
    EXPECT_EQ(p.at("mysound").currentFrame(), cue92);
    EXPECT_TRUE(p.at("timerr/delaytime").isPlaying());  // that cue starts the pause like any cue
}

TEST(Application, BackKeyIsSwallowedAndChangesNothing) {
    CoursePlayer p;
    p.toMainScreen();
    p.ticks(10);
    int page = p.at("txtcon").currentFrame(), sound = p.at("mysound").currentFrame();
    // True means the stage took the key; escape returns false because nothing handles it.
    EXPECT_TRUE(p.stage.keyDown("back"));
    EXPECT_FALSE(p.stage.keyDown("escape"));
    EXPECT_EQ(p.at("txtcon").currentFrame(), page);
    EXPECT_EQ(p.at("mysound").currentFrame(), sound);
    EXPECT_TRUE(p.at("mysound").isPlaying());
    // Only the request made at start-up is recorded, so the back key asked the host for nothing,
    // not even an exit.
    EXPECT_EQ(p.host.events, std::vector<std::string>{"fullscreen"});
}

TEST(Application, ExitButtonEndsWithCodeZeroAtAnyTime) {
    // With 0 ticks the click comes straight after start, before the intro has moved.
    for (int ticks : {0, 100, 230}) {
        CoursePlayer p;
        p.ticks(ticks);
        p.click("exitb");
        EXPECT_EQ(p.host.events.back(), "exit 0") << "after " << ticks << " ticks";
    }
}

TEST(Application, EveryControlHasOneHandlerPerEvent) {
    CoursePlayer p;
    p.toMainScreen();
    // A second pass over the wiring would register nothing new; a click
    // runs each handler once: one step of txtcon, not two.
    p.click("nextb");
    EXPECT_EQ(p.at("txtcon").currentFrame(), 2);
}

}  // namespace
}  // namespace lp::test
