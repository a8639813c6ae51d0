// The vocabulary panel on the bundled course: it opens on the page of the
// lesson last chosen from the menu, closes with its close control or its
// opener, and the opener stops the lesson.
#include "lesson/page_table.h"
#include "tests/lesson/course_player.h"
#include "vocabulary/voc_table.h"

namespace lp::test {
namespace {

using vocabulary::kVocSegments;
using vocabulary::VocSegment;
namespace paths = vocabulary::paths;

std::string lessonButton(int k) { return "lessonmenu/lesson" + std::to_string(k); }
// Lessons count from 1 and the table from 0, so lesson 4 reads entry 3. The checked at() throws on
// a lesson past the end, and on lesson 0, whose index wraps to a huge value.
const VocSegment& segment(int lesson) { return kVocSegments.at(static_cast<std::size_t>(lesson - 1)); }
std::string pagePath(int lesson) { return std::string(paths::voc) + "/" + vocabulary::pageName(lesson); }

// Each test gets a player of its own, already on the main screen, and the helpers below read the
// panel's state from it by path.
class VocabularyPanel : public ::testing::Test {
protected:
    void SetUp() override { p.toMainScreen(); }
    void TearDown() override {
        // A warning fails the test even if its own checks passed; the failure isn't fatal, so the
        // loop reports them all.
        for (const std::string& w : p.host.warnings) ADD_FAILURE() << "content warning: " << w;
    }
    Clip& voc() { return p.at(paths::voc); }
    bool closedOn(int lesson) {
        // The frame alone isn't enough: a playhead passing over the rest frame would match it for
        // one tick, so the clip must also have stopped.
        return !voc().isPlaying() && voc().currentFrame() == segment(lesson).rest &&
               voc().currentLabel() == vocabulary::restLabel(lesson);
    }
    bool openOn(int lesson) { return !voc().isPlaying() && voc().currentFrame() == segment(lesson).open; }
    bool anyTrackPlaying() {
        for (const char* t : {"mysound", "mysound2", "mysound3"})
            if (p.at(t).isPlaying()) return true;
        return false;
    }
    // Clicks the opener and plays the panel in to its open frame.
    void open(int lesson) {
        p.click(paths::vocabulary);
        // A negative result means the frame wasn't reached within 40 ticks. The fatal assert
        // leaves only this helper, so the calling test runs on after it fails.
        ASSERT_GE(p.tickUntil([&] { return openOn(lesson); }, 40), 0) << "lesson " << lesson << " does not open";
    }
    CoursePlayer p;
};

TEST_F(VocabularyPanel, OpensOnTheChosenLessonsPageAndClosesWithItsCloseControl) {
    // One player serves all four lessons, so from the second on the panel starts out closed on the
    // lesson before.
    for (int k : {1, 2, 6, 10}) {
        p.click(lessonButton(k));
        ASSERT_TRUE(closedOn(k)) << k;
        open(k);
        EXPECT_TRUE(p.stage.find(pagePath(k))) << "lesson " << k << "'s page shows";
        Clip& exitt = p.at(paths::exitt);
        EXPECT_TRUE(exitt.handCursor());
        p.stage.rollOver(exitt);
        EXPECT_TRUE(exitt.isPlaying()) << "hover look on roll over";
        p.ticks(12);
        p.stage.mouseOut(exitt);
        EXPECT_TRUE(exitt.isPlaying()) << "hover look on mouse out";
        p.click(paths::exitt);
        EXPECT_TRUE(voc().isPlaying());
        EXPECT_GE(p.tickUntil([&] { return closedOn(k); }, 40), 0) << "lesson " << k << " does not close";
        // Ticking on after the close catches a panel that only touches the rest frame and then
        // starts again.
        p.ticks(30);
        EXPECT_TRUE(closedOn(k)) << "it stays closed";
        EXPECT_FALSE(p.stage.find(pagePath(k))) << "nothing shows on the rest frame";
    }
}

// A lesson button parks the panel closed on that lesson at once, whatever
// the panel was doing; the next opener click opens that lesson's page.
TEST(VocabularyPanelStates, LessonButtonParksThePanelClosedAtOnce) {
    // waitOpen lets the panel finish opening, thenClose clicks the close control after that, and
    // ticks is how far to run before the lesson button is clicked.
    struct Case {
        const char* state;
        bool waitOpen, thenClose;
        int ticks;
    };
    for (const Case& c :
         {Case{"opening", false, false, 5}, Case{"open", true, false, 0}, Case{"closing", true, true, 4}}) {
        SCOPED_TRACE(c.state);
        CoursePlayer p;
        p.toMainScreen();
        Clip& v = p.at(paths::voc);
        p.click(paths::vocabulary);
        if (c.waitOpen) {
            ASSERT_GE(p.tickUntil([&] { return !v.isPlaying(); }, 40), 0);
        }
        if (c.thenClose) p.click(paths::exitt);
        p.ticks(c.ticks);
        // Proves that the case reached its state: the panel plays while opening (waitOpen false)
        // and closing (thenClose true), and stands still when open.
        ASSERT_EQ(v.isPlaying(), !c.waitOpen || c.thenClose);
        p.click(lessonButton(4));
        EXPECT_FALSE(v.isPlaying());
        EXPECT_EQ(v.currentFrame(), segment(4).rest);
        // Neither the page that was showing, lesson 1's, nor the newly chosen one may be left on
        // the stage.
        EXPECT_FALSE(p.stage.find(pagePath(1)) || p.stage.find(pagePath(4))) << "no closing frames show";
        p.ticks(5);
        EXPECT_EQ(v.currentFrame(), segment(4).rest);
        p.click(paths::vocabulary);
        EXPECT_GE(p.tickUntil([&] { return !v.isPlaying(); }, 40), 0);
        EXPECT_EQ(v.currentFrame(), segment(4).open) << "opens on lesson 4's page";
        // This test builds its players itself, without the fixture, so it has to check the
        // warnings for each one here.
        for (const std::string& w : p.host.warnings) ADD_FAILURE() << "content warning: " << w;
    }
}

TEST_F(VocabularyPanel, OpenerStopsTheLessonWhenItOpensAndWhenItCloses) {
    // Without a track running beforehand, the silence checked after opening would prove nothing.
    ASSERT_TRUE(anyTrackPlaying()) << "page 1 speaks on the main screen";
    open(1);
    EXPECT_FALSE(anyTrackPlaying());
    // The lesson is set going again behind the open panel, with a pause
    // pending.
    p.at("mysound").play();
    p.at("timerr/delaytime").playFrom(2);
    p.click(paths::vocabulary);
    EXPECT_TRUE(voc().isPlaying()) << "the opener closes the open panel";
    EXPECT_FALSE(anyTrackPlaying());
    EXPECT_FALSE(p.at("timerr/delaytime").isPlaying());
    EXPECT_EQ(p.at("timerr/delaytime").currentFrame(), 1) << "the pending pause is cancelled";
    ASSERT_GE(p.tickUntil([&] { return closedOn(1); }, 40), 0);
    // The frame is noted once the panel has closed; 480 ticks later it must be the same, so
    // neither sound nor pages have moved on.
    const int page = p.at("txtcon").currentFrame();
    p.ticks(24 * 20);
    EXPECT_FALSE(anyTrackPlaying()) << "the lesson does not resume by itself";
    EXPECT_EQ(p.at("txtcon").currentFrame(), page);
}

TEST_F(VocabularyPanel, OpenerClicksWhilePlayingOnlyStopTheLesson) {
    p.click(paths::vocabulary);
    p.ticks(3);
    // No tick runs between this reading and the second click, so an equal frame afterwards means
    // that the click neither restarted the panel nor made it jump.
    const int at = voc().currentFrame();
    p.at("mysound").play();
    p.click(paths::vocabulary);  // opening: already playing
    EXPECT_TRUE(voc().isPlaying());
    EXPECT_EQ(voc().currentFrame(), at);
    EXPECT_FALSE(p.at("mysound").isPlaying());
    ASSERT_GE(p.tickUntil([&] { return openOn(1); }, 40), 0) << "it opens as before";
}

TEST_F(VocabularyPanel, CloseControlLeavesTheLessonAsItWas) {
    open(1);
    p.click(paths::exitt);
    ASSERT_GE(p.tickUntil([&] { return closedOn(1); }, 40), 0);
    p.ticks(24 * 20);
    EXPECT_FALSE(anyTrackPlaying()) << "stopped by the opener, it stays stopped";

    open(1);
    // The opener has just stopped the lesson, so a track and a pause are started by hand to give
    // the close control something it could wrongly stop.
    p.at("mysound").play();
    p.at("timerr/delaytime").playFrom(2);
    p.click(paths::exitt);
    EXPECT_TRUE(p.at("mysound").isPlaying()) << "the close control stops no track";
    EXPECT_TRUE(p.at("timerr/delaytime").isPlaying()) << "nor the pause";
}

TEST_F(VocabularyPanel, LessonRunningOnAndStepButtonsDoNotMoveThePanel) {
    p.click(lessonButton(3));
    // Lesson 3 runs on into lesson 4, and the step buttons move the pages.
    p.at("txtcon").playFrom(lesson::lessonInfo(4).firstPage);
    p.ticks(2);
    // Confirms that the lesson really changed to 4; only then does the panel staying on 3 mean
    // anything.
    EXPECT_EQ(p.at("lessontitel").currentFrame(), 4);
    p.click("nextb");
    p.click("prevb");
    EXPECT_TRUE(closedOn(3));
    open(3);
}

TEST(VocabularyOpener, IsWiredWhenItAppearsOnRootFrame37) {
    CoursePlayer p;
    // Starts from loading instead of the main screen, to halt one frame before the opener's; the
    // single tick below then steps onto it.
    ASSERT_GE(p.tickUntil([&] { return p.stage.root().currentFrame() == vocabulary::kOpener.frame - 1; }, 100), 0);
    const Clip* early = p.stage.find(paths::vocabulary);
    // Passes both when the clip isn't there yet and when it is there without a click handler.
    EXPECT_FALSE(early && early->hasHandlers(Event::Click)) << "nothing to click before frame 37";
    p.ticks(1);
    ASSERT_TRUE(p.stage.find(paths::vocabulary));
    EXPECT_TRUE(p.at(paths::vocabulary).hasHandlers(Event::Click));
    EXPECT_FALSE(p.at(paths::vocabulary).handCursor());
    EXPECT_TRUE(p.host.warnings.empty());
}

// A page whose words fill two sides turns with the control in its foot; the
// panel opens on side 1 again every time.
TEST_F(VocabularyPanel, TwoSidedPageTurnsBackAndForthAndReopensOnSideOne) {
    open(1);
    const std::string turn = pagePath(1) + "/" + vocabulary::kTurnControl;
    ASSERT_TRUE(p.stage.find(turn)) << "lesson 1's words fill two sides";
    EXPECT_TRUE(p.at(turn).handCursor());
    Clip& page = p.at(pagePath(1));
    ASSERT_FALSE(page.def().stopFrames.empty());
    // The page runs from side 1 on frame 1 to side 2 at its first stop, then on to its last frame,
    // which shows side 1 again.
    const int side2 = page.def().stopFrames.front();
    // Checks that the page starts moving before waiting for it to stop; a click that did nothing
    // would otherwise count as a finished turn.
    auto turnPage = [&] {
        p.click(turn);
        EXPECT_TRUE(page.isPlaying());
        return p.tickUntil([&] { return !page.isPlaying(); }, 24) >= 0;
    };
    EXPECT_TRUE(p.stage.find(pagePath(1) + "/side1"));
    EXPECT_FALSE(p.stage.find(pagePath(1) + "/side2"));
    p.at("mysound").play();
    ASSERT_TRUE(turnPage());
    EXPECT_EQ(page.currentFrame(), side2);
    EXPECT_TRUE(p.stage.find(pagePath(1) + "/side2"));
    ASSERT_TRUE(turnPage());
    EXPECT_EQ(page.currentFrame(), page.totalFrames()) << "back on side 1";
    EXPECT_FALSE(p.stage.find(pagePath(1) + "/side2"));
    EXPECT_TRUE(openOn(1)) << "turning moves only the page";
    EXPECT_TRUE(p.at("mysound").isPlaying()) << "and leaves the lesson alone";

    // A third turn, from the last frame, so that the panel is closed with the page away from frame
    // 1.
    ASSERT_TRUE(turnPage());
    p.click(paths::exitt);
    ASSERT_GE(p.tickUntil([&] { return closedOn(1); }, 40), 0);
    open(1);
    // The page is looked up again because it leaves the stage when the panel closes, so the
    // earlier reference may not be the clip now shown.
    EXPECT_EQ(p.at(pagePath(1)).currentFrame(), 1) << "reopens on side 1";
}

}  // namespace
}  // namespace lp::test
