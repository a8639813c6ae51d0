// Pointer events on controls: bubbling, handler registration and handlers
// whose control goes away while they run.

#include <algorithm>

#include "tests/runtime/stage_fixture.h"

namespace lp::test {
namespace {

// The scene holds "panel" (two frames, stopped) and "other" beside it; the
// panel shows the button "btn" on its frame 1 only.
class Pointer : public StageTest {
protected:
    void SetUp() override {
        // "panel/btn" and "other" are two clips of the same symbol, each with its own handlers.
        pb.root("scene").child("panel", "Panel").child("other", "Btn");
        pb.symbol("Panel", 2).stopped().child("btn", "Btn", 1, 1);
        pb.symbol("Btn", 1, SymbolKind::Button);
        start();
    }
    // The text is captured by value, so the handler can run long after the argument is gone.
    Handler noting(std::string what) {
        return [this, what](Clip&) { note(what); };
    }
};

TEST_F(Pointer, AClickGoesToTheControlThenToEveryClipThatContainsItInnermostFirst) {
    // The root is looked up as "" but its path reads "/", which is what its handler notes.
    for (const char* p : {"", "panel", "panel/btn", "other"}) at(p).on(Event::Click, "h", noting(at(p).path()));
    stage().click(at("panel/btn"));
    EXPECT_EQ(take(), "panel/btn panel /");
    // A click on the panel goes outwards only and does not reach the button inside it.
    stage().click(at("panel"));
    EXPECT_EQ(take(), "panel /");
    stage().click(at("other"));
    EXPECT_EQ(take(), "other /");
}

// The first registration of a key wins and keeps its place, so "a1" runs and "a2" is dropped. Keys
// are counted per event, which is why "a" can be used again for RollOver.
TEST_F(Pointer, RegisteringAKeyAgainForTheSameEventAndControlHasNoEffect) {
    Clip& btn = at("panel/btn");
    btn.on(Event::Click, "a", noting("a1"));
    btn.on(Event::Click, "b", noting("b"));
    btn.on(Event::Click, "a", noting("a2"));
    btn.on(Event::RollOver, "a", noting("over a"));
    btn.on(Event::Click, "b", noting("b2"));
    stage().click(btn);
    EXPECT_EQ(take(), "a1 b");
    stage().click(btn);
    EXPECT_EQ(take(), "a1 b");
    stage().rollOver(btn);
    EXPECT_EQ(take(), "over a");
}

TEST_F(Pointer, RollEventsAlsoFireMouseEventsButNotTheOtherWayRound) {
    struct Case {
        const char* name;
        void (Stage::*deliver)(Clip&);
        std::vector<std::string> fired;  // sorted
    } const cases[] = {
        {"roll over", &Stage::rollOver, {"mouseOver", "rollOver"}},
        {"roll out", &Stage::rollOut, {"mouseOut", "rollOut"}},
        {"mouse over", &Stage::mouseOver, {"mouseOver"}},
        {"mouse out", &Stage::mouseOut, {"mouseOut"}},
    };
    Clip& btn = at("panel/btn");
    // Click is registered as well, to show that no roll or mouse delivery sets it off.
    for (Event e : {Event::RollOver, Event::RollOut, Event::MouseOver, Event::MouseOut, Event::Click})
        btn.on(e, "h", noting(eventName(e)));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        (stage().*k.deliver)(btn);
        std::vector<std::string> fired = log;
        log.clear();
        // Sorting leaves the order of the mouse and roll events out of this test; it checks only
        // which of them fire.
        std::sort(fired.begin(), fired.end());
        EXPECT_EQ(fired, k.fired);
    }
}

TEST_F(Pointer, AHandlerWhoseControlIsDiscardedWhileItRunsEndsItsControlsDelivery) {
    Clip& btn = at("panel/btn");
    // The jump discards the button while its own handler is running. The object has to stay usable
    // until the handler returns, and the calls made on it afterwards must leave no trace.
    btn.on(Event::Click, "first", [this](Clip& self) {
        at("panel").stopAt(2);  // the panel's frame 2 has no button
        note(self.exists() ? "first: still there" : "first: gone");
        self.on(Event::Click, "late", noting("late"));
        self.setText("late");
        self.stopAt(1);
    });
    btn.on(Event::Click, "second", noting("second"));
    at("panel").on(Event::Click, "h", noting("panel"));
    at("").on(Event::Click, "h", noting("/"));
    stage().click(btn);
    // "second" and "late" are skipped because their control is gone, yet the click still travels
    // on to the panel and the root.
    EXPECT_EQ(take(), "first: gone panel /");
    EXPECT_EQ(stage().find("panel/btn"), nullptr);

    // Back on frame 1 the button is a new control, without the old handlers.
    at("panel").stopAt(1);
    // The button has to be looked up again, since the old reference belongs to the discarded clip.
    Clip& fresh = at("panel/btn");
    EXPECT_FALSE(fresh.hasHandlers(Event::Click));
    stage().click(fresh);
    EXPECT_EQ(take(), "panel /");
}

// A roll delivers its mouse event first. When that handler discards the control, the roll event
// must not reach it, so "roll" is never noted.
TEST_F(Pointer, AMouseHandlerThatDiscardsItsControlEndsTheRollEventThatFollows) {
    struct Case {
        const char* name;
        Event first, second;
        void (Stage::*deliver)(Clip&);
    } const cases[] = {
        {"roll over", Event::MouseOver, Event::RollOver, &Stage::rollOver},
        {"roll out", Event::MouseOut, Event::RollOut, &Stage::rollOut},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The case before left the panel on frame 2. Returning to frame 1 makes a new button, free
        // of that case's handlers.
        at("panel").stopAt(1);
        Clip& btn = at("panel/btn");
        btn.on(k.first, "leave", [this](Clip&) {
            note("leave");
            at("panel").stopAt(2);
        });
        btn.on(k.second, "h", noting("roll"));
        (stage().*k.deliver)(btn);
        EXPECT_EQ(take(), "leave");
        EXPECT_EQ(stage().find("panel/btn"), nullptr);
    }
}

}  // namespace
}  // namespace lp::test
