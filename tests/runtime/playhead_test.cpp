// Playhead commands, labels, wrap-around, visibility and paths.

#include <functional>

#include "tests/runtime/stage_fixture.h"

namespace lp::test {
namespace {

// Drives clips on a stage built from a small in-memory pack and compares their state, the frame
// actions run and the warnings raised. The fixture tests fill the pack first, because the first
// trace or start creates the stage from it; they then register traces, start, and move clips by
// command or by tick. Frame actions append to the shared log, which take() returns and empties, so
// each check sees just what happened since the last take(). The null-clip test makes its own stage
// and host, so the fixture's teardown check for unread warnings does not cover it.
class Playhead : public StageTest {
protected:
    // A one-frame scene holding "c": five frames labelled intro (1), mid (3)
    // and end (5), tracing every frame it enters.
    void SetUp() override {
        pb.root("scene").child("c", "five");
        pb.symbol("five", 5).label("intro", 1).label("mid", 3).label("end", 5);
        // Registered before start(), so the entry into frame 1 at the start is logged too; tests
        // that look at later frames drop it with take() first.
        traceAll("c", 5);
        start();
    }
};

struct Command {
    const char* name;
    int from;      // c stands stopped here before the command
    bool playing;  // ... or plays from here
    std::function<void(Clip&)> run;
    int frame;  // where c stands afterwards
    bool playingAfter;
    const char* ran;  // frame actions the command ran
    bool warns;
};

TEST_F(Playhead, CommandsMoveThePlayheadAndRunTheFramesTheyEnter) {
    // A move to the frame where c already stands runs no action but still sets playing or stopped.
    // A step stops c even at an end, where it cannot move. A missing target changes nothing:
    // stopAt(6) on five frames leaves c playing on 2.
    const Command cases[] = {
        {"play", 2, false, [](Clip& c) { c.play(); }, 2, true, "", false},
        {"stop", 2, true, [](Clip& c) { c.stop(); }, 2, false, "", false},
        {"play from a frame", 2, false, [](Clip& c) { c.playFrom(4); }, 4, true, "c@4", false},
        {"play from a label", 1, false, [](Clip& c) { c.playFrom("mid"); }, 3, true, "c@3", false},
        {"stop at a frame", 2, true, [](Clip& c) { c.stopAt(5); }, 5, false, "c@5", false},
        {"stop at a label", 4, true, [](Clip& c) { c.stopAt("intro"); }, 1, false, "c@1", false},
        {"stop at the current frame", 3, true, [](Clip& c) { c.stopAt(3); }, 3, false, "", false},
        {"stop at the current label", 3, false, [](Clip& c) { c.stopAt("mid"); }, 3, false, "", false},
        {"play from the current frame", 2, false, [](Clip& c) { c.playFrom(2); }, 2, true, "", false},
        {"step forward", 2, true, [](Clip& c) { c.stepForward(); }, 3, false, "c@3", false},
        {"step back", 2, true, [](Clip& c) { c.stepBack(); }, 1, false, "c@1", false},
        {"step forward at the last frame", 5, true, [](Clip& c) { c.stepForward(); }, 5, false, "", false},
        {"step back at the first frame", 1, true, [](Clip& c) { c.stepBack(); }, 1, false, "", false},
        {"stop at a missing frame", 2, true, [](Clip& c) { c.stopAt(6); }, 2, true, "", true},
        {"stop at frame 0", 2, false, [](Clip& c) { c.stopAt(0); }, 2, false, "", true},
        {"play from a missing label", 2, false, [](Clip& c) { c.playFrom("nope"); }, 2, false, "", true},
    };
    Clip& c = at("c");
    for (const Command& k : cases) {
        SCOPED_TRACE(k.name);
        // One clip serves all rows, so each row first undoes what the row before left behind.
        c.stopAt(k.from);
        if (k.playing) c.play();
        // The set-up move may itself log an entry, such as c@2 when coming from frame 4; it must
        // not count as the command's.
        take();
        takeWarnings();
        k.run(c);
        EXPECT_EQ(c.currentFrame(), k.frame);
        EXPECT_EQ(c.isPlaying(), k.playingAfter);
        EXPECT_EQ(take(), k.ran);
        // Exactly one warning per bad target; taking it here also keeps TearDown() from reporting
        // it as a failure.
        EXPECT_EQ(takeWarnings().size(), k.warns ? 1u : 0u);
    }
}

TEST_F(Playhead, CurrentLabelIsTheLabelOfExactlyThisFrame) {
    Clip& c = at("c");
    // Frames 2 and 4 expect an empty string: a label does not carry on to the frames after it.
    const char* expected[] = {"intro", "", "mid", "", "end"};
    for (int f = 1; f <= 5; ++f) {
        c.stopAt(f);
        EXPECT_EQ(c.currentLabel(), expected[f - 1]) << "frame " << f;
    }
}

TEST_F(Playhead, APlayingClipWrapsToFrameOneAndRunsItsAction) {
    Clip& c = at("c");
    c.playFrom("end");
    take();
    // The first tick goes from 5 to 1, the second from 1 to 2, and both entries are logged.
    tick(2);
    EXPECT_EQ(c.currentFrame(), 2);
    EXPECT_TRUE(c.isPlaying());
    EXPECT_EQ(take(), "c@1 c@2");
}

using OneFrame = StageTest;

TEST_F(OneFrame, AOneFrameClipDoesNotMoveNorRunItsActionAgain) {
    pb.root("still").child("dot", "dot");
    pb.symbol("dot");
    trace("/", 1);  // the root, spelt "/" here and "" elsewhere
    trace("dot", 1);
    start();
    tick(3);
    for (const char* p : {"", "dot"}) {
        EXPECT_EQ(at(p).currentFrame(), 1);
        EXPECT_TRUE(at(p).isPlaying());
    }
    // One entry each after three ticks: staying on frame 1 is not entering it again. The child's
    // action comes before the root's, although the root's was registered first.
    EXPECT_EQ(take(), "dot@1 /@1");
}

TEST_F(Playhead, AHiddenClipKeepsPlayingAndRunningItsActions) {
    Clip& c = at("c");
    c.setVisible(false);
    take();
    tick(2);
    EXPECT_FALSE(c.visible());
    EXPECT_EQ(c.currentFrame(), 3);
    EXPECT_EQ(take(), "c@2 c@3");
}

TEST_F(Playhead, PathsResolveFromTheRoot) {
    struct Case {
        const char* path;
        const char* found;  // the path of the clip found, or nullptr
    } const cases[] = {
        {"", "/"}, {"/", "/"}, {"c", "c"}, {"/c", "c"}, {"c/", "c"}, {"d", nullptr}, {"c/x", nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.path);
        // A path that finds nothing still yields a clip, the null one, plus a warning, so the
        // reference can be used in either case.
        Clip& c = at(k.path);
        const std::vector<std::string> warnings = takeWarnings();
        if (k.found) {
            EXPECT_FALSE(c.isNull());
            EXPECT_EQ(c.path(), k.found);
            EXPECT_TRUE(warnings.empty());
        } else {
            EXPECT_TRUE(c.isNull());
            // Stops the test here on a wrong count, since the next line indexes the first warning.
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find(k.path), std::string::npos) << warnings[0];
        }
    }
}

TEST(NullClip, EveryCommandDoesNothing) {
    PackBuilder pb;
    pb.root("scene").child("slider", "s");
    pb.symbol("s", 1, SymbolKind::Slider).slider(0, 10, 5);
    RecordingHost host;
    Stage stage(pb.pack, host);
    stage.start();
    Clip& n = stage.at("timerr/delaytime");
    ASSERT_TRUE(n.isNull());
    EXPECT_FALSE(host.warnings.empty());

    bool ran = false;
    n.play();
    n.playFrom(2);
    n.stopAt("x");
    n.stepForward();
    n.stepBack();
    n.setVisible(false);
    // The values passed in this block differ from the defaults checked below, so a stored one
    // would show.
    n.setColourTransform(ColourTransform{0, 0, 0, 0});
    n.setText("changed");
    n.setValue(3);
    n.on(Event::Click, "h", [&](Clip&) { ran = true; });
    n.dragTo(4);
    // Had the null clip kept the handler, this click would set ran.
    stage.click(n);
    stage.rollOver(n);
    stage.tick();

    // The null clip is shared: any state it took would leak into every later
    // command on a missing path.
    EXPECT_FALSE(ran);
    EXPECT_FALSE(n.exists());
    EXPECT_FALSE(n.isPlaying());
    EXPECT_EQ(n.currentFrame(), 1);
    EXPECT_EQ(n.currentLabel(), "");
    EXPECT_TRUE(n.visible());
    EXPECT_TRUE(n.colourTransform().isIdentity());
    EXPECT_EQ(n.text(), "");
    EXPECT_EQ(n.value(), 0);
    EXPECT_FALSE(n.hasHandlers(Event::Click));
    EXPECT_EQ(n.find("a/b"), nullptr);
    // The real slider keeps its starting 5, so neither the 3 nor the 4 given to the null clip
    // reached it.
    EXPECT_EQ(stage.at("slider").value(), 5);
}

}  // namespace
}  // namespace lp::test
