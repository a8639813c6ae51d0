// Frame actions: when they run, nested jumps from inside them, and the
// creation and discarding of children on their parent's frame ranges.

#include <functional>

#include "tests/runtime/stage_fixture.h"

namespace lp::test {
namespace {

using Actions = StageTest;

TEST_F(Actions, AJumpFromInsideAnActionRunsAtOnceNested) {
    pb.root("scene").child("a", "seq").child("b", "seq").child("c", "seq");
    pb.symbol("seq", 5).stopped();
    act("a", 2, [this](Clip&) {
        note("a2<");
        at("b").stopAt(3);
        note("a2>");
    });
    act("b", 3, [this](Clip&) {
        note("b3<");
        at("c").playFrom(4);
        note("b3>");
    });
    act("c", 4, [this](Clip&) {
        note("c4<");
        at("a").stopAt(2);  // a already stands there: nothing runs
        at("b").playFrom(3);
        note("c4>");
    });
    act("a", 4, [this](Clip& self) {
        note("a4");
        self.stopAt(5);  // a clip jumping itself from its own action
    });
    trace("a", 5);
    start();
    at("a").stopAt(2);
    EXPECT_EQ(take(), "a2< b3< c4< c4> b3> a2>");
    EXPECT_EQ(at("b").currentFrame(), 3);
    EXPECT_TRUE(at("b").isPlaying());
    EXPECT_EQ(at("c").currentFrame(), 4);
    EXPECT_TRUE(at("c").isPlaying());

    at("a").playFrom(4);
    EXPECT_EQ(take(), "a4 a@5");
    EXPECT_EQ(at("a").currentFrame(), 5);
    EXPECT_FALSE(at("a").isPlaying());
}

// A frame with several actions whose earlier ones move or discard the clip.
// Once the playhead has entered a frame, every action of that frame runs, in
// the order they were added; the actions of a frame jumped to meanwhile ran
// during the jump. Only discarding the clip ends the rest.
struct RuleCase {
    const char* name;
    std::function<void(StageTest&)> build;    // the pack and the actions, before start
    std::function<void(StageTest&)> command;  // after start
    const char* ran;
    const char* where;  // the clip to check afterwards, and
    int frame;          // the frame it stands on
    bool playing;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class ActionRule : public StageTest, public testing::WithParamInterface<RuleCase> {};

TEST_P(ActionRule, EveryActionOfAnEnteredFrameRunsUnlessTheClipIsGone) {
    const RuleCase& c = GetParam();
    c.build(*this);
    start();
    take();
    c.command(*this);
    EXPECT_EQ(take(), c.ran);
    Clip* clip = stage().find(c.where);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->currentFrame(), c.frame);
    EXPECT_EQ(clip->isPlaying(), c.playing);
    EXPECT_TRUE(host.warnings.empty());
}

std::function<void(StageTest&)> stopAt(const char* path, int frame) {
    return [=](StageTest& t) { t.at(path).stopAt(frame); };
}

// "a" is a stopped five-frame clip on every frame of a stopped scene.
void oneClip(StageTest& t) {
    t.pb.root("scene").child("a", "seq");
    t.pb.symbol("seq", 5).stopped();
}

const RuleCase kRuleCases[] = {
    {"AnEarlierJumpLetsTheLaterActionsRunAfterTheNewFrames",
     [](StageTest& t) {
         oneClip(t);
         t.act("a", 2, [&t](Clip& self) {
             t.note("2a");
             self.stopAt(4);
         });
         t.act("a", 2, [&t](Clip&) { t.note("2b"); });
         t.trace("a", 4);
     },
     stopAt("a", 2), "2a a@4 2b", "a", 4, false},
    {"ALaterActionCommandsTheClipWhereTheEarlierOneLeftIt",
     [](StageTest& t) {
         oneClip(t);
         t.act("a", 2, [](Clip& self) { self.playFrom(4); });
         t.act("a", 2, [&t](Clip& self) {
             t.note("2b on " + std::to_string(self.currentFrame()));
             self.stop();
         });
     },
     stopAt("a", 2), "2b on 4", "a", 4, false},
    {"AJumpBackIntoTheFrameRunsAllOfItsActionsAgainNested",
     [](StageTest& t) {
         oneClip(t);
         t.act("a", 2, [&t, first = true](Clip& self) mutable {
             t.note("2a");
             if (std::exchange(first, false)) self.stopAt(3);
         });
         t.act("a", 2, [&t](Clip&) { t.note("2b"); });
         t.act("a", 3, [&t](Clip& self) {
             t.note("3");
             self.stopAt(2);
         });
     },
     stopAt("a", 2), "2a 3 2a 2b 2b", "a", 2, false},
    {"AnEarlierActionThatDiscardsTheClipEndsTheFrame",
     [](StageTest& t) {
         t.pb.root("scene", 3).stopped().child("k", "K", 2, 2);
         t.pb.symbol("K", 2);
         t.act("k", 1, [&t](Clip&) {
             t.note("k1a");
             t.at("/").stopAt(3);
         });
         t.act("k", 1, [&t](Clip&) { t.note("k1b"); });
         t.trace("", 3);
     },
     stopAt("/", 2), "k1a /@3", "/", 3, false},
    {"AChildThatMovesItsParentOnSkipsTheFrameItLeft",
     [](StageTest& t) {
         t.pb.root("scene", 3).stopped().child("k", "K", 2, 3);
         t.pb.symbol("K", 2).stopped();
         t.act("k", 1, [&t](Clip&) {
             t.note("k");
             t.at("/").stopAt(3);
         });
         t.trace("", 2);
         t.trace("", 3);
     },
     stopAt("/", 2), "k /@3", "/", 3, false},
    {"AChildThatMovesANewParentOnSkipsItsCreationFrame",
     [](StageTest& t) {
         t.pb.root("scene", 2).stopped().child("p", "P", 2, 2);
         t.pb.symbol("P", 3).stopped().child("g", "G");
         t.pb.symbol("G", 1);
         t.act("p/g", 1, [&t](Clip&) {
             t.note("g");
             t.at("p").stopAt(3);
         });
         t.trace("p", 1);
         t.trace("p", 3);
     },
     stopAt("/", 2), "g p@3", "p", 3, false},
    {"AClipMovedBeforeItsFirstEntryRunsTheFrameItWasMovedToAndItsChildrenOnce",
     [](StageTest& t) {
         t.pb.root("scene", 2).stopped().child("k1", "K", 2, 2).child("k2", "K", 2, 2);
         t.pb.symbol("K", 3).stopped().child("g", "G", 3, 3);
         t.pb.symbol("G", 1);
         t.act("k1", 1, [&t](Clip&) { t.at("k2").stopAt(3); });  // before k2's turn
         t.trace("k2", 1);
         t.trace("k2", 3);
         t.trace("k2/g", 1);
     },
     stopAt("/", 2), "k2/g@1 k2@3", "k2", 3, false},
    {"AContentStopComesFirstAndTheFramesChildrenMayOverrideIt",
     [](StageTest& t) {
         t.pb.root("scene").stopped().child("a", "seq");
         t.pb.symbol("seq", 5).stopped().stopsOn(2).child("k", "K", 2, 2);
         t.pb.symbol("K", 1);
         t.act("a/k", 1, [&t](Clip&) {
             t.note(t.at("a").isPlaying() ? "playing" : "halted");
             t.at("a").play();
         });
     },
     [](StageTest& t) { t.at("a").playFrom(2); }, "halted", "a", 2, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, ActionRule, testing::ValuesIn(kRuleCases),
                         [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

TEST_F(Actions, PlayingIntoAFrameRunsItsActionEachTime) {
    pb.root("scene").child("a", "three");
    pb.symbol("three", 3);
    traceAll("a", 3);
    start();
    EXPECT_EQ(take(), "a@1");
    tick(6);
    EXPECT_EQ(take(), "a@2 a@3 a@1 a@2 a@3 a@1");
}

// The scene stands stopped on frame 1; "kid" lives on its frames 2..3 and
// holds "g" on all of its own frames.
class Lifetime : public StageTest {
protected:
    void SetUp() override {
        pb.root("scene", 4).stopped().child("kid", "K", 2, 3);
        pb.symbol("K", 3).child("g", "G");
        pb.symbol("G", 2);
        trace("kid", 1);
        trace("kid/g", 1);
        act("", 2, [this](Clip&) { note(std::string("/@2 sees ") + (stage().find("kid/g") ? "kid/g" : "nothing")); });
    }
};

TEST_F(Lifetime, ChildrenExistBeforeTheFrameActionAndRunTheirsInnermostFirst) {
    start();
    EXPECT_EQ(stage().find("kid"), nullptr);
    at("/").stopAt(2);
    EXPECT_EQ(take(), "kid/g@1 kid@1 /@2 sees kid/g");
}

TEST_F(Lifetime, LeavingTheRangeDiscardsAChildAndEnteringAgainMakesItAfresh) {
    struct Step {
        int frame;
        enum { Absent, Fresh, Kept } kid;
        const char* ran;
    } const steps[] = {
        {1, Step::Absent, ""},
        {2, Step::Fresh, "kid/g@1 kid@1 /@2 sees kid/g"},
        {3, Step::Kept, ""},
        {4, Step::Absent, ""},
        {2, Step::Fresh, "kid/g@1 kid@1 /@2 sees kid/g"},
        {1, Step::Absent, ""},
        {3, Step::Fresh, "kid/g@1 kid@1"},
        {3, Step::Kept, ""},
    };
    start();
    int oldClicks = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("scene frame " + std::to_string(s.frame));
        at("/").stopAt(s.frame);
        Clip* kid = stage().find("kid");
        EXPECT_EQ(take(), s.ran);
        if (s.kid == Step::Absent) {
            EXPECT_EQ(kid, nullptr);
            continue;
        }
        ASSERT_NE(kid, nullptr);
        if (s.kid == Step::Fresh) {
            EXPECT_EQ(kid->currentFrame(), 1);
            EXPECT_TRUE(kid->isPlaying());
            EXPECT_TRUE(kid->visible());
            EXPECT_FALSE(kid->hasHandlers(Event::Click));
            stage().click(*kid);
            EXPECT_EQ(oldClicks, 0) << "a handler of the discarded kid ran";
        } else {
            EXPECT_EQ(kid->currentFrame(), 3);
            EXPECT_FALSE(kid->isPlaying());
            EXPECT_FALSE(kid->visible());
            EXPECT_TRUE(kid->hasHandlers(Event::Click));
        }
        // State that a fresh kid must not inherit.
        kid->stopAt(3);
        kid->setVisible(false);
        kid->on(Event::Click, "count", [&](Clip&) { ++oldClicks; });
        take();
    }
}

TEST_F(Actions, ANewChildPlaysUnlessItsSymbolOrItsFrameOneActionStopsIt) {
    pb.root("scene", 3).stopped().child("plain", "P", 2, 2).child("still", "S", 2, 2).child("halts", "P", 2, 2);
    pb.symbol("P", 3);
    pb.symbol("S", 3).stopped();
    act("halts", 1, [](Clip& self) { self.stop(); });
    start();
    for (int visit = 0; visit < 2; ++visit) {
        at("/").stopAt(2);
        EXPECT_TRUE(at("plain").isPlaying());
        EXPECT_FALSE(at("still").isPlaying());
        EXPECT_FALSE(at("halts").isPlaying());
        at("/").stopAt(3);
    }
}

// "sel" is made stopped on its frame 3, which alone holds "g": each creation
// stands there at once and runs frame 3's actions, never frame 1's.
TEST_F(Actions, AClipCreatedOnANamedFrameStandsThereAndRunsThatFramesActions) {
    pb.root("scene", 2).stopped().child("sel", "S", 2, 2);
    pb.symbol("S", 4).stoppedAt(3).child("g", "G", 3, 3);
    pb.symbol("G", 1);
    traceAll("sel", 4);
    trace("sel/g", 1);
    start();
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit + 1));
        at("/").stopAt(2);
        EXPECT_EQ(take(), "sel/g@1 sel@3");
        EXPECT_EQ(at("sel").currentFrame(), 3);
        EXPECT_FALSE(at("sel").isPlaying());
        tick(2);
        EXPECT_EQ(at("sel").currentFrame(), 3);
        at("sel").stepBack();
        EXPECT_EQ(take(), "sel@2");
        at("/").stopAt(1);
    }
}

TEST_F(Actions, AllChildrenOfAFrameExistBeforeAnyOfTheirActionsRuns) {
    pb.root("scene", 2).stopped().child("k1", "K", 2, 2).child("k2", "K", 2, 2);
    pb.symbol("K", 2).child("g", "G");
    pb.symbol("G", 2);
    for (const char* p : {"k1", "k2", "k1/g", "k2/g"}) {
        act(p, 1, [this](Clip& self) {
            std::string seen;
            for (const char* q : {"k1/g", "k2/g"})
                if (stage().find(q)) seen += std::string(" ") + q;
            note(self.path() + " sees" + seen);
        });
    }
    start();
    at("/").stopAt(2);
    EXPECT_EQ(take(), "k1/g sees k1/g k2/g k1 sees k1/g k2/g k2/g sees k1/g k2/g k2 sees k1/g k2/g");
}

TEST_F(Actions, AChildThatSendsItsParentAwayFromItsFrameDiscardsItsSiblingsActions) {
    pb.root("scene", 3).stopped().child("k1", "K", 2, 2).child("k2", "K", 2, 2);
    pb.symbol("K", 2);
    act("k1", 1, [this](Clip& self) {
        note("k1");
        at("/").stopAt(3);  // discards k1 itself and k2 before k2's action ran
        note(self.exists() ? "k1 still exists" : "k1 gone");
    });
    trace("k2", 1);
    trace("", 3);
    start();
    at("/").stopAt(2);
    EXPECT_EQ(take(), "k1 /@3 k1 gone");
    EXPECT_EQ(at("/").currentFrame(), 3);
    EXPECT_EQ(stage().find("k1"), nullptr);
    EXPECT_EQ(stage().find("k2"), nullptr);
}

// A command given from outside any tick or pointer event (the player's own
// code, a test) whose action discards the clip it runs on and then sets off
// a handler: the handler's dispatch must not free that clip under the action.
TEST_F(Actions, AnActionMayDiscardItsOwnClipAndThenSetOffHandlers) {
    pb.root("scene", 3).stopped().child("k", "K", 2, 2).child("volume", "Slider");
    pb.symbol("K", 2);
    pb.symbol("Slider", 1, SymbolKind::Slider).slider(0, 1, 1);
    act("k", 1, [this](Clip&) {
        at("/").stopAt(3);
        at("volume").dragTo(0.5);
    });
    trace("k", 1);  // a second action of the same frame, after k is gone
    start();
    at("volume").on(Event::ThumbDrag, "h", [this](Clip& s) { note("drag " + std::to_string(s.value())); });
    at("/").stopAt(2);
    EXPECT_EQ(take(), "drag 0.500000");
    EXPECT_EQ(stage().find("k"), nullptr);
}

}  // namespace
}  // namespace lp::test
