// The lesson menu sets pages, title, vocabulary page and card to one lesson.
#include "lesson/lesson_menu.h"

#include "lesson/page_table.h"
#include "tests/lesson/course_player.h"

namespace lp::test {
namespace {

// Builds the clip path of one menu button; the tests below click such buttons on a player that has
// already run its intro. Checks follow the last click without a tick in between, so they see the
// frames the click itself set. Expected first pages, cards and tracks are looked up in the lesson
// page table and the pack's labels, which keeps the loops valid for all ten lessons.
std::string button(int k) { return "lessonmenu/lesson" + std::to_string(k); }

TEST(LessonMenu, ButtonsHaveHandCursorsAndHoverLooks) {
    CoursePlayer p;
    p.toMainScreen();
    for (int k = 1; k <= 10; ++k) EXPECT_TRUE(p.at(button(k)).handCursor()) << k;
    Clip& b = p.at(button(3));
    p.stage.rollOver(b);
    EXPECT_TRUE(b.isPlaying());
    // Twenty ticks bring the hover look to rest. The last check fails if it is still running or if
    // mouseOver started it again.
    p.ticks(20);
    int lit = b.currentFrame();
    p.stage.mouseOut(b);  // moving between parts replays nothing
    p.stage.mouseOver(b);
    EXPECT_EQ(b.currentFrame(), lit);
    EXPECT_FALSE(b.isPlaying());
}

TEST(LessonMenu, EveryLessonButtonSetsTheFourLessonClips) {
    for (int k = 1; k <= 10; ++k) {
        CoursePlayer p;
        p.toMainScreen();
        // The start page has to differ from the lesson's first page, because a click that leaves
        // txtcon where it stands may run no page action.
        p.at("txtcon").stopAt(k == 10 ? 100 : 270);  // somewhere else
        p.click(button(k));
        int first = lesson::lessonInfo(k).firstPage;
        EXPECT_EQ(p.at("txtcon").currentFrame(), first) << k;
        EXPECT_EQ(p.at("lessontitel").currentFrame(), k) << k;
        EXPECT_EQ(p.at("voc").currentLabel(), "textls" + std::to_string(k)) << k;
        EXPECT_EQ(p.at("conver1").currentLabel(), lesson::cardLabel(k)) << k;
        EXPECT_EQ(p.at("timerr/delaytime").currentFrame(), 1) << k;
        const char* track = lesson::trackOf(first);
        EXPECT_EQ(p.at(track).currentFrame(), p.labelFrame(track, "s" + std::to_string(first))) << k;
        EXPECT_TRUE(p.at(track).isPlaying()) << k;
    }
}

TEST(LessonMenu, TheLessonAlreadyShownStartsNoSentence) {
    CoursePlayer p;
    p.toMainScreen();
    p.click(button(2));
    p.ticks(10);
    int at = p.at("mysound").currentFrame();
    p.click(button(2));
    // Ten ticks have carried the track past its start label, so a restart would show as a jump
    // back.
    EXPECT_EQ(p.at("mysound").currentFrame(), at) << "no page action ran";
    EXPECT_TRUE(p.at("mysound").isPlaying()) << "the sentence runs on to its cue";
}

TEST(LessonMenu, LessonOneOnPageOneRestartsSentenceOne) {
    CoursePlayer p;
    p.toMainScreen();
    p.ticks(20);
    p.click(button(1));
    EXPECT_EQ(p.at("mysound").currentFrame(), 2);
    EXPECT_TRUE(p.at("mysound").isPlaying());
    EXPECT_EQ(p.at("conver1").currentLabel(), "L1");
}

TEST(LessonMenu, AJumpBetweenTracksStopsOnlyTheTrackTheTableNames) {
    struct Case {
        int from, to;
        const char* stillSounding;
        const char* stopped;
    };
    // A null stillSounding marks a jump after which no old track is expected to run: from page 50
    // to lesson 6 mysound falls silent, while from page 200 to lesson 3 mysound3 plays on.
    for (Case c :
         {Case{200, 3, "mysound3", "mysound2"}, Case{10, 9, "mysound", "mysound2"}, Case{50, 6, nullptr, "mysound"}}) {
        CoursePlayer p;
        p.toMainScreen();
        p.at("txtcon").stopAt(c.from);
        p.ticks(3);
        p.click(button(c.to));
        std::string jump = std::to_string(c.from) + " -> lesson " + std::to_string(c.to);
        if (c.stillSounding) {
            EXPECT_TRUE(p.at(c.stillSounding).isPlaying()) << jump;
        }
        EXPECT_FALSE(p.at(c.stopped).isPlaying()) << jump;
        EXPECT_TRUE(p.at(lesson::trackOf(p.at("txtcon").currentFrame())).isPlaying()) << jump;
    }
}

TEST(LessonMenu, SteppingBackFromPage25SetsTitleOneAndKeepsCardL2) {
    CoursePlayer p;
    p.toMainScreen();
    p.at("txtcon").stopAt(24);
    p.click("nextb");
    EXPECT_EQ(p.at("lessontitel").currentFrame(), 2);
    EXPECT_EQ(p.at("conver1").currentLabel(), "L2");
    p.click("prevb");
    EXPECT_EQ(p.at("txtcon").currentFrame(), 24);
    EXPECT_EQ(p.at("lessontitel").currentFrame(), 1);
    // Stepping forward to page 25 set this card, and stepping back changes the title alone.
    EXPECT_EQ(p.at("conver1").currentLabel(), "L2");
    EXPECT_EQ(p.at("voc").currentLabel(), "textls1") << "the vocabulary page follows only the menu";
}

}  // namespace
}  // namespace lp::test
