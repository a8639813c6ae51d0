// The main control bar: transport, text, colours, pause selector, lesson
// movie and volume.
#include "shell/control_bar.h"

#include "lesson/page_table.h"
#include "tests/lesson/course_player.h"

namespace lp::test {
namespace {

// On the main screen with page 1's sentence under way.
struct Bar : ::testing::Test {
    void SetUp() override {
        p.toMainScreen();
        // Page 1 starts to speak on the main screen's first frame; five more ticks take its track
        // past the sentence's label.
        p.ticks(5);
    }
    Clip& delay() { return p.at("timerr/delaytime"); }
    // Ticks until the pause after the current sentence starts.
    void untilPause() {
        // The condition is tested before the first tick, so a pause already running returns at
        // once. A failed ASSERT leaves just this helper, and the test body goes on after it.
        ASSERT_GE(p.tickUntil([&] { return delay().isPlaying(); }, 5000), 0);
    }
    CoursePlayer p;
};

TEST_F(Bar, StepsAtTheEndsMoveNothingButStillResetThePause) {
    struct Case {
        int page;
        const char* button;
    };
    for (Case c : {Case{1, "prevb"}, Case{282, "nextb"}}) {
        // The second round starts from the lesson the first one left standing, so this jump itself
        // has to set page 282's sentence going; otherwise untilPause would use up its 5000 ticks.
        p.at("txtcon").stopAt(c.page);
        untilPause();
        // In the pause the track rests on the sentence's cue. A page action would send it back to
        // a label, so an unchanged frame after the click shows that none ran.
        int sound = p.at(lesson::trackOf(c.page)).currentFrame();
        p.click(c.button);
        EXPECT_EQ(p.at("txtcon").currentFrame(), c.page) << c.button;
        EXPECT_EQ(p.at(lesson::trackOf(c.page)).currentFrame(), sound) << "no page action ran";
        EXPECT_EQ(delay().currentFrame(), 1) << "the pause was reset";
        // A pause that was still counting would turn the page when it ran out; these ticks give it
        // time to show.
        p.ticks(400);
        EXPECT_EQ(p.at("txtcon").currentFrame(), c.page) << "the lesson stands on its page";
    }
}

// Play acts on the track that speaks the page shown: a page of each track.
class PlayThePageShown : public Bar, public ::testing::WithParamInterface<int> {
protected:
    // Page `page` shown and its sentence under way, every other track silent.
    void SetUp() override {
        Bar::SetUp();
        // Halts page 1's sentence before the jump, since the chosen page may be spoken by another
        // track and expectOthersSilent needs page 1's track quiet.
        p.click("puseb");
        p.at("txtcon").stopAt(GetParam());
        p.ticks(5);
    }
    int page() const { return GetParam(); }
    Clip& track() { return p.at(lesson::trackOf(page())); }
    int label() { return p.labelFrame(lesson::trackOf(page()), "s" + std::to_string(page())); }
    void expectOthersSilent() {
        for (const char* t : lesson::kTracks) {
            // One side is made a std::string so that the names are compared by their text.
            if (t != std::string(lesson::trackOf(page()))) {
                EXPECT_FALSE(p.at(t).isPlaying()) << t;
            }
        }
    }
};

TEST_P(PlayThePageShown, PauseThenPlayResumesTheSentenceWhereItStopped) {
    p.click("puseb");
    const int at = track().currentFrame();
    // The track must be past its label, or resuming could not be told from starting the sentence
    // again.
    ASSERT_GT(at, label());
    p.ticks(30);
    p.click("playb");
    expectOthersSilent();
    const int cue = p.cueAfter(lesson::trackOf(page()), label());
    // Resuming takes cue - at ticks, while a restart would take the longer cue - label. The 30
    // ticks spent paused must not shorten the count either.
    EXPECT_EQ(p.tickUntil([&] { return !track().isPlaying(); }), cue - at);
    EXPECT_TRUE(delay().isPlaying()) << "its cue starts the pause";
    EXPECT_EQ(p.at("txtcon").currentFrame(), page());
}

TEST_P(PlayThePageShown, PlayInAPauseMovesOnAtOnceAndTheNextPageSpeaks) {
    untilPause();
    p.click("playb");
    EXPECT_EQ(delay().currentFrame(), 1);
    p.ticks(1);
    ASSERT_EQ(p.at("txtcon").currentFrame(), page() + 1);
    // The next page may belong to a different track, so its track is looked up afresh.
    Clip& next = p.at(lesson::trackOf(page() + 1));
    EXPECT_TRUE(next.isPlaying());
    EXPECT_EQ(next.currentFrame(), p.labelFrame(lesson::trackOf(page() + 1), "s" + std::to_string(page() + 1)));
    // Lets the next sentence run to its cue. Had the old pause gone on counting, it could have
    // turned the page a second time meanwhile.
    ASSERT_GE(p.tickUntil([&] { return !next.isPlaying(); }, 700), 0);
    EXPECT_EQ(p.at("txtcon").currentFrame(), page() + 1) << "the one pause moved the pages once";
}

TEST_P(PlayThePageShown, AfterStopOrAPauseCancelledPlaySpeaksThePageFromItsLabel) {
    for (const char* halt : {"stopb", "puseb"}) {
        // The first round left the sentence playing, so it now runs to its cue. Cancelling the
        // pause there leaves nothing to resume, and play has to go back to the label; one tick
        // later the track is on label + 1.
        if (halt == std::string("puseb")) untilPause();  // the track stands on the sentence's cue
        p.click(halt);
        p.click("playb");
        p.ticks(1);
        EXPECT_EQ(track().currentFrame(), label() + 1) << halt;
        EXPECT_TRUE(track().isPlaying()) << halt;
        expectOthersSilent();
        EXPECT_EQ(p.at("txtcon").currentFrame(), page()) << halt;
    }
}

// Each page here needs a page after it, because the test of play in a pause reads page() + 1.
INSTANTIATE_TEST_SUITE_P(OneOfEachTrack, PlayThePageShown, ::testing::Values(40, 100, 200));

TEST_F(Bar, HiddenTextKeepsTheLessonGoing) {
    p.click("s1a");
    EXPECT_FALSE(p.at("txtcon").visible());
    ASSERT_GE(p.tickUntil([&] { return p.at("txtcon").currentFrame() == 2; }, 2000), 0);
    EXPECT_TRUE(p.at("mysound").isPlaying());
    p.click("s1a");
    EXPECT_TRUE(p.at("txtcon").visible());
}

TEST_F(Bar, SwatchesReplaceTheTextTransform) {
    p.click("color");
    for (const char* s : {"orangecolor", "witecolor", "bluecolor"}) EXPECT_TRUE(p.at(s).visible());
    // The clicks follow one another without a reset, so a transform combined with the one before,
    // instead of replacing it, would fail the comparison.
    p.click("orangecolor");
    EXPECT_EQ(p.at("txtcon").colourTransform(), shell::kOrange);
    p.click("witecolor");
    EXPECT_EQ(p.at("txtcon").colourTransform(), shell::kWhite);
    p.click("bluecolor");
    EXPECT_EQ(p.at("txtcon").colourTransform(), shell::kBlue);
    EXPECT_TRUE(p.at("orangecolor").visible()) << "a swatch click leaves the swatches shown";
    p.click("color");
    for (const char* s : {"orangecolor", "witecolor", "bluecolor"}) EXPECT_FALSE(p.at(s).visible());
}

TEST_F(Bar, TheSwatchInForceIsMarked) {
    // Before any choice the text has the third swatch's colour, so that one
    // is marked; afterwards exactly the one clicked last.
    using shell::kSwatchChosen, shell::kSwatchPlain;
    // A null click checks the marks before any choice. The rows build on each other: the repeated
    // witecolor shows that clicking the chosen swatch again keeps its mark.
    struct Case {
        const char* click;
        int orange, white, blue;
    } cases[] = {{nullptr, kSwatchPlain, kSwatchPlain, kSwatchChosen},
                 {"orangecolor", kSwatchChosen, kSwatchPlain, kSwatchPlain},
                 {"witecolor", kSwatchPlain, kSwatchChosen, kSwatchPlain},
                 {"witecolor", kSwatchPlain, kSwatchChosen, kSwatchPlain},
                 {"bluecolor", kSwatchPlain, kSwatchPlain, kSwatchChosen}};
    p.click("color");
    for (const Case& c : cases) {
        if (c.click) p.click(c.click);
        const char* after = c.click ? c.click : "the start";
        EXPECT_EQ(p.at("orangecolor").currentFrame(), c.orange) << after;
        EXPECT_EQ(p.at("witecolor").currentFrame(), c.white) << after;
        EXPECT_EQ(p.at("bluecolor").currentFrame(), c.blue) << after;
    }
}

TEST(ControlBar, SelectorArrowsWorkOnlyFromRootFrame83) {
    CoursePlayer p;
    p.ticks(40);
    p.click("clock");
    for (const char* s : {"movieClip_5", "movieClip_6", "timerr"}) EXPECT_TRUE(p.at(s).visible());
    p.click("movieClip_5");
    EXPECT_EQ(p.at("timerr").currentLabel(), "t2");
    // The root starts on frame 1, so 40 ticks brought it to 41 and the 42 here bring it to 83.
    p.ticks(83 - 41);
    ASSERT_EQ(p.stage.root().currentFrame(), 83);
    p.click("movieClip_5");
    EXPECT_EQ(p.at("timerr").currentLabel(), "t3");
    p.click("movieClip_5");
    p.click("movieClip_5");
    EXPECT_EQ(p.at("timerr").currentLabel(), "t4") << "nothing moves at the last setting";
    // Three clicks go from t4 to t1; the fourth shows that the first setting holds as well.
    for (int i = 0; i < 4; ++i) p.click("movieClip_6");
    EXPECT_EQ(p.at("timerr").currentLabel(), "t1");
    p.click("clock");
    for (const char* s : {"movieClip_5", "movieClip_6", "timerr"}) EXPECT_FALSE(p.at(s).visible());
}

TEST_F(Bar, ANewSettingTakesEffectAtTheNextCue) {
    untilPause();
    p.click("movieClip_6");  // to t1 while the t2 pause counts
    // At one frame a tick, 71 ticks to frame 97 put the running pause on frame 26 when the arrow
    // was clicked.
    EXPECT_EQ(p.tickUntil([&] { return delay().currentFrame() == 97; }), 71) << "the running pause keeps its length";
    // The old pause must be at rest by frame 97, or this wait would end after 0 ticks and the
    // label would be read from the old pause.
    ASSERT_GE(p.tickUntil([&] { return delay().isPlaying(); }, 5000), 0);
    EXPECT_EQ(delay().currentLabel(), "t1");
}

TEST_F(Bar, LessonMovieArrowsStepIt) {
    Clip& movie = p.at("lessonmovie");
    EXPECT_EQ(movie.currentFrame(), 1);
    p.click("pervl");
    EXPECT_EQ(movie.currentFrame(), 1);
    p.click("nextl");
    p.click("nextl");
    EXPECT_EQ(movie.currentFrame(), 3);
    EXPECT_FALSE(movie.isPlaying());
    p.click("pervl");
    EXPECT_EQ(movie.currentFrame(), 2);
}

TEST_F(Bar, OnlyThumbDragsSetTheVolume) {
    Clip& sc = p.at("volumeslider/sc");
    EXPECT_EQ(sc.value(), 1);
    EXPECT_EQ(p.stage.soundTransform().volume, 1);
    // Setting the value from code moves the slider but leaves the volume at 1; a drag changes
    // both. The dragged values 0 and 0.5 are exact in binary, so EXPECT_EQ can compare them.
    sc.setValue(0.3);
    EXPECT_EQ(p.stage.soundTransform().volume, 1);
    sc.dragTo(0);
    EXPECT_EQ(p.stage.soundTransform().volume, 0);
    sc.dragTo(0.5);
    EXPECT_EQ(p.stage.soundTransform().volume, 0.5);
}

}  // namespace
}  // namespace lp::test
