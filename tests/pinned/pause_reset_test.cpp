// The pause timer's frames and every control that resets it, written out:
// the four settings with their end frames, the 19 reset callers with what
// their handler has done when the reset comes, and the controls that leave
// a running pause alone. A frame action of the test's own on the timer's
// idle frame records the scene at the moment of the reset.

#include <optional>
#include <string>

#include "lesson/pause_table.h"
#include "tests/lesson/course_player.h"

namespace lp::test {
namespace {

TEST(PauseTimerTable, SettingsEndOnTheirFramesAndMoveThePagesOn) {
    struct Setting {
        const char* label;
        int first, last, end;  // the label lies on first..last
    } table[] = {{"t1", 2, 24, 25}, {"t2", 26, 96, 97}, {"t3", 98, 214, 215}, {"t4", 216, 384, 385}};
    ASSERT_EQ(lesson::kPauseSettings.size(), std::size(table));
    EXPECT_EQ(lesson::kTimerIdleFrame, 1) << "pause timer table: delaytime idles on frame 1";
    for (std::size_t i = 0; i < std::size(table); ++i) {
        const Setting& s = table[i];
        const std::string in = std::string(" (pause timer table, setting ") + s.label + ")";
        EXPECT_STREQ(lesson::kPauseSettings[i].label, s.label) << in;
        EXPECT_EQ(lesson::kPauseSettings[i].endFrame, s.end) << "ends on frame " << s.end << in;

        CoursePlayer p;
        p.toMainScreen();
        Clip& timer = p.at("timerr/delaytime");
        const int at = p.labelFrame("timerr/delaytime", s.label);
        EXPECT_TRUE(at >= s.first && at <= s.last) << s.label << " on frame " << at << in;
        // The page's sentence ends first, so the page stands still.
        ASSERT_GE(p.tickUntil([&] { return timer.isPlaying(); }, 2000), 0);
        const int page = p.at("txtcon").currentFrame();
        timer.playFrom(std::string(s.label));
        EXPECT_EQ(p.tickUntil([&] { return !timer.isPlaying(); }, 400), s.end - at) << in;
        EXPECT_EQ(timer.currentFrame(), s.end) << in;
        p.ticks(1);
        EXPECT_EQ(p.at("txtcon").currentFrame(), page + 1) << "end frame " << s.end << " moves the pages on" << in;
    }
}

// The scene when the reset comes.
struct AtReset {
    int page, title, voc, grammer, quizehome, recordd;
    bool vocPlaying, mysound, mysound2, mysound3, anyTrackOnFrameOne;
};

class ResetWitness {
public:
    ResetWitness()
        : p([this](Stage& s) {
              s.addFrameAction("timerr/delaytime", 1, [this](Clip& timer) {
                  if (armed) seen = snapshot(timer.stage());
              });
          }) {}
    static AtReset snapshot(Stage& s) {
        auto frame = [&](const char* path) { return s.at(path).currentFrame(); };
        auto playing = [&](const char* path) { return s.at(path).isPlaying(); };
        return {frame("txtcon"),
                frame("lessontitel"),
                frame("voc"),
                frame("grammar/grammer"),
                frame("quizehome"),
                frame("Recordd"),
                playing("voc"),
                playing("mysound"),
                playing("mysound2"),
                playing("mysound3"),
                frame("mysound") == 1 && frame("mysound2") == 1 && frame("mysound3") == 1};
    }
    // Runs on to the first pause of the main screen, on page `page`.
    void pauseOnPage(int page) {
        p.toMainScreen();
        if (page != 1) p.at("txtcon").stopAt(page);
        ASSERT_GE(p.tickUntil([&] { return p.at("timerr/delaytime").isPlaying(); }, 3000), 0);
        ASSERT_EQ(p.at("txtcon").currentFrame(), page);
    }
    // Clicks while the pause counts; the reset must come within the click.
    std::optional<AtReset> clickDuringPause(const std::string& control) {
        armed = true;
        seen.reset();
        p.click(control);
        armed = false;
        return seen;
    }
    bool armed = false;
    std::optional<AtReset> seen;
    CoursePlayer p;  // after the two above, which its start-up already reads
};

bool noTrack(const AtReset& a) { return !a.mysound && !a.mysound2 && !a.mysound3; }

TEST(ResetCallers, EveryCallerResetsThePauseAfterWhatItsHandlerDoesFirst) {
    struct Caller {
        const char* control;
        const char* resetComes;
        bool (*holds)(const AtReset&);
    };
    // The page the pause runs on before the click.
    constexpr int kPage = 30;
    const Caller callers[] = {
        {"a1", "after opening the grammar section and stopping all three tracks",
         [](const AtReset& a) { return a.grammer == 2 && noTrack(a); }},
        // In a pause Play ends it at once: the reset comes first, then the
        // pages move on and the next page speaks.
        {"playb", "before the pages move on", [](const AtReset& a) { return a.page == kPage && noTrack(a); }},
        {"stopb", "after silencing and rewinding all three tracks",
         [](const AtReset& a) { return noTrack(a) && a.anyTrackOnFrameOne; }},
        {"puseb", "after stopping all three tracks",
         [](const AtReset& a) { return noTrack(a) && !a.anyTrackOnFrameOne; }},
        {"nextb", "after txtcon steps forward", [](const AtReset& a) { return a.page == kPage + 1; }},
        {"prevb", "after txtcon steps back", [](const AtReset& a) { return a.page == kPage - 1; }},
        {"quizee", "after opening the quiz panel and stopping all three tracks",
         [](const AtReset& a) { return a.quizehome == 2 && noTrack(a); }},
        {"vocabulary", "after voc plays and all three tracks stop",
         [](const AtReset& a) { return a.vocPlaying && noTrack(a); }},
        {"record", "after opening the recorder and stopping all three tracks",
         [](const AtReset& a) { return a.recordd == 2 && noTrack(a); }},
    };
    for (const Caller& c : callers) {
        ResetWitness w;
        w.pauseOnPage(kPage);
        const std::optional<AtReset> a = w.clickDuringPause(c.control);
        ASSERT_TRUE(a) << c.control << " is one of the 19 reset callers: its click resets the pause timer";
        EXPECT_TRUE(c.holds(*a)) << c.control << ": the reset comes " << c.resetComes << " (the reset callers' table)";
        EXPECT_EQ(w.p.at("timerr/delaytime").currentFrame(), 1) << c.control;
        const int page = w.p.at("txtcon").currentFrame();
        w.p.ticks(400);
        const std::string control = c.control;
        if (control == "playb") {
            EXPECT_GT(w.p.at("txtcon").currentFrame(), kPage) << "playb in a pause moves the pages on";
        } else if (control != "nextb" && control != "prevb") {
            EXPECT_EQ(w.p.at("txtcon").currentFrame(), page) << c.control << ": the cancelled pause moves nothing";
        }
    }
}

TEST(ResetCallers, EachLessonButtonResetsAfterTheJumpAndTitleBeforeVocabularyAndCard) {
    // The lesson's first page; the vocabulary panel stands on lesson 1's
    // rest frame until the button moves it to the lesson's.
    const int firstPage[] = {1, 25, 53, 75, 117, 147, 169, 189, 227, 251};
    for (int k = 1; k <= 10; ++k) {
        ResetWitness w;
        w.pauseOnPage(k == 1 ? 30 : 1);
        const std::optional<AtReset> a = w.clickDuringPause("lessonmenu/lesson" + std::to_string(k));
        const std::string in = " (reset callers' table, lesson" + std::to_string(k) + ")";
        ASSERT_TRUE(a) << "lesson" << k << " resets the pause timer" << in;
        EXPECT_EQ(a->page, firstPage[k - 1]) << "after txtcon jumps to page " << firstPage[k - 1] << in;
        EXPECT_EQ(a->title, k) << "after the title is set to " << k << in;
        EXPECT_EQ(a->voc, 1) << "before the vocabulary page" << in;
        EXPECT_FALSE(a->vocPlaying) << in;
        if (k == 1) {
            EXPECT_TRUE(a->mysound) << "after mysound plays from frame 2" << in;
        }
        EXPECT_EQ(w.p.at("voc").currentFrame(), w.p.labelFrame("voc", "textls" + std::to_string(k))) << in;
    }
}

TEST(ResetCallers, NoOtherControlLeavesARunningPause) {
    for (const char* control : {"movieClip_5", "movieClip_6", "clock", "s1a", "color", "orangecolor", "bluecolor",
                                "witecolor", "pervl", "nextl", "about", "facebook", "website"}) {
        ResetWitness w;
        w.pauseOnPage(1);
        const int timerFrame = w.p.at("timerr/delaytime").currentFrame();
        EXPECT_FALSE(w.clickDuringPause(control)) << control << " is not a reset caller";
        EXPECT_EQ(w.p.at("timerr/delaytime").currentFrame(), timerFrame) << control;
        EXPECT_TRUE(w.p.at("timerr/delaytime").isPlaying()) << control << " leaves the pause counting";
    }
}

}  // namespace
}  // namespace lp::test
