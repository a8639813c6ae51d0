// The tick: which clips advance, how far, and in which order.

#include <functional>

#include "tests/runtime/stage_fixture.h"

namespace lp::test {
namespace {

// A one-frame scene holding "a" (bottom) and "b" (above it), six frames
// each; "a" holds "x" on all of its frames. Everything plays from frame 1.
void buildSiblings(PackBuilder& pb) {
    pb.root("scene").child("a", "A").child("b", "six");
    pb.symbol("A", 6).child("x", "six");
    pb.symbol("six", 6);
}

struct Order {
    const char* name;
    const char* by;  // whose frame-2 action gives the command (entered during the first tick)
    const char* target;
    bool stoppedBefore;  // the target stands stopped before the tick
    std::function<void(Clip&)> command;
    int frame;  // the target's frame after the first tick
    bool playing;
    int frameNext;  // ... and after the second
};

TEST(Tick, ACommandFromAnActionDecidesWhereItsTargetStandsThisTick) {
    const Order cases[] = {
        // Reached before its turn: a command stands, the target does not also advance.
        {"play a stopped clip", "a", "b", true, [](Clip& c) { c.play(); }, 1, true, 2},
        {"stop then play", "a", "b", false,
         [](Clip& c) {
             c.stop();
             c.play();
         },
         1, true, 2},
        {"stop", "a", "b", false, [](Clip& c) { c.stop(); }, 1, false, 1},
        {"stop at", "a", "b", false, [](Clip& c) { c.stopAt(4); }, 4, false, 4},
        {"play from", "a", "b", false, [](Clip& c) { c.playFrom(4); }, 4, true, 5},
        {"step forward", "a", "b", false, [](Clip& c) { c.stepForward(); }, 2, false, 2},
        {"parent moves its child", "a", "a/x", false, [](Clip& c) { c.stopAt(4); }, 4, false, 4},
        // play() on a clip that already plays changes nothing: it advances as usual.
        {"play a playing clip", "a", "b", false, [](Clip& c) { c.play(); }, 2, true, 3},
        // Reached after its turn: the target has advanced, then the command moves it.
        {"stop at, after its turn", "b", "a", false, [](Clip& c) { c.stopAt(5); }, 5, false, 5},
        {"play from, after its turn", "b", "a", false, [](Clip& c) { c.playFrom(5); }, 5, true, 6},
        {"stop, after its turn", "b", "a", false, [](Clip& c) { c.stop(); }, 2, false, 2},
        {"child moves its parent", "a/x", "a", false, [](Clip& c) { c.playFrom(5); }, 5, true, 6},
    };
    for (const Order& k : cases) {
        SCOPED_TRACE(k.name);
        PackBuilder pb;
        buildSiblings(pb);
        RecordingHost host;
        Stage stage(pb.pack, host);
        stage.addFrameAction(k.by, 2, [&](Clip&) { k.command(stage.at(k.target)); });
        stage.start();
        Clip& target = stage.at(k.target);
        if (k.stoppedBefore) target.stop();
        stage.tick();
        EXPECT_EQ(target.currentFrame(), k.frame);
        EXPECT_EQ(target.isPlaying(), k.playing);
        stage.tick();
        EXPECT_EQ(target.currentFrame(), k.frameNext);
        // The clip that gave the command advanced once per tick all the same.
        EXPECT_EQ(stage.at(k.by).currentFrame(), 3);
        EXPECT_TRUE(host.warnings.empty());
    }
}

using TickOrder = StageTest;

TEST_F(TickOrder, ClipsAreVisitedParentFirstAndSiblingsBottomFirst) {
    pb.root("scene", 3).stopped().child("a", "A").child("b", "B");
    pb.symbol("A", 3).stopped().child("x", "leaf").child("y", "leaf");
    pb.symbol("B", 3).stopped().child("x", "leaf");
    pb.symbol("leaf", 3).stopped();
    for (const char* p : {"", "a", "a/x", "a/y", "b", "b/x"}) trace(p, 2);
    start();
    // Started in an order unlike the tree's, so the order of the playing
    // list does not give the answer.
    for (const char* p : {"b/x", "b", "a/y", "", "a/x", "a"}) at(p).play();
    tick();
    EXPECT_EQ(take(), "/@2 a@2 a/x@2 a/y@2 b@2 b/x@2");
}

TEST_F(TickOrder, EveryPlayingClipAdvancesOncePerTick) {
    pb.root("scene", 4).child("a", "A").child("b", "leaf");
    pb.symbol("A", 4).child("x", "leaf");
    pb.symbol("leaf", 4);
    start();
    at("b").stop();
    for (int t = 1; t <= 5; ++t) {
        tick();
        int expected = t % 4 + 1;
        for (const char* p : {"", "a", "a/x"}) EXPECT_EQ(at(p).currentFrame(), expected) << p << " tick " << t;
        EXPECT_EQ(at("b").currentFrame(), 1);
    }
}

TEST_F(TickOrder, AClipCreatedDuringATickFirstMovesOnTheNext) {
    pb.root("scene", 3).child("kid", "leaf", 2, 3);
    pb.symbol("leaf", 3);
    trace("kid", 1);
    trace("kid", 2);
    start();
    tick();
    EXPECT_EQ(at("kid").currentFrame(), 1);
    EXPECT_EQ(take(), "kid@1");
    tick();
    EXPECT_EQ(at("kid").currentFrame(), 2);
    EXPECT_EQ(take(), "kid@2");
}

}  // namespace
}  // namespace lp::test
