// Hit-testing against what is drawn, and the pointer events it leads to.

#include "runtime/pointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/hit_test.h"
#include "tests/platform/pack_builder.h"

namespace lp::test {
namespace {

const Colour kGrey{128, 128, 128, 255};

// Records every pointer event of the clips it is attached to, as
// "event path", in the order they arrive.
struct EventLog {
    std::vector<std::string> lines;
    void attach(Clip& c) {
        for (Event e :
             {Event::Click, Event::RollOver, Event::RollOut, Event::MouseOver, Event::MouseOut, Event::ThumbDrag})
            c.on(e, "log", [this, e](Clip& self) { lines.push_back(std::string(eventName(e)) + " " + self.path()); });
    }
    std::vector<std::string> take() { return std::exchange(lines, {}); }
};

TEST(HitTest, FindsTheTopmostControlUnderThePoint) {
    Running r(pack({
        clip("main",
             {
                 rect(0, 0, 200, 100, kGrey),  // the floor: drawn, but no control
                 child("a", "box", 10, 10),
                 child("b", "box", 40, 10),  // overlaps a's right half and lies above it
                 child("c", "box", 100, 10),
                 noPointer(child("glass", "box", 100, 10)),  // over c, lets the pointer through
                 child("d", "box", 150, 10),
                 child("veil", "box", 150, 10),  // over d, hidden below
                 child("nest", "holder", 10, 70),
                 child("round", "roundbox", 150, 60),
                 child("btn", "btn", 100, 70),
             }),
        clip("box", {rect(0, 0, 40, 40, kGrey)}),
        clip("roundbox", {rect(0, 0, 40, 40, kGrey, 20)}),
        clip("holder", {rect(0, 0, 60, 20, kGrey), child("inner", "smallbox", 30, 0)}),
        clip("smallbox", {rect(0, 0, 20, 20, kGrey)}),
        // The over look is larger, but the pointer area is the up look.
        button("btn", {rect(0, 0, 20, 20, kGrey)}, {rect(0, 0, 40, 40, kGrey)}),
    }));
    for (const char* p : {"a", "b", "c", "d", "nest", "nest/inner", "round", "glass", "veil"})
        r.at(p).on(Event::Click, "k", [](Clip&) {});
    r.at("veil").setVisible(false);

    struct Case {
        Point p;
        const char* control;  // "" for none
    } cases[] = {
        {{20, 20}, "a"},           // a alone
        {{45, 20}, "b"},           // a and b overlap: the upper one wins
        {{110, 20}, "c"},          // through the item that takes no pointer events
        {{160, 20}, "d"},          // the hidden clip above is passed over
        {{5, 95}, ""},             // only the floor, which is no control
        {{15, 75}, "nest"},        // the holder's own graphic
        {{45, 75}, "nest/inner"},  // the innermost control wins over its container
        {{152, 62}, ""},           // outside the rounded corner: the floor
        {{170, 80}, "round"},      // inside the rounded rectangle
        {{105, 75}, "btn"},        // the button's up look
        {{115, 95}, ""},           // only its over look reaches here
    };
    for (const Case& c : cases) {
        Hit h = hitTest(*r.stage, c.p);
        std::string got = h.control ? h.control->path() : "";
        EXPECT_EQ(got, c.control) << "at " << c.p.x << "," << c.p.y;
    }
}

TEST(HitTest, ThroughScaledPlacements) {
    Running r(pack({
        clip("main", {placed(child("big", "box"), 20, 10, 2, 0.5)}),
        clip("box", {rect(0, 0, 40, 40, kGrey)}),
    }));
    r.at("big").on(Event::Click, "k", [](Clip&) {});
    // The box covers 20..100 x 10..30 on the stage.
    EXPECT_TRUE(hitTest(*r.stage, {95, 25}).control);
    EXPECT_FALSE(hitTest(*r.stage, {95, 35}).control);
    auto local = toLocal(r.at("big"), {60, 20});
    ASSERT_TRUE(local);
    EXPECT_DOUBLE_EQ(local->x, 20);
    EXPECT_DOUBLE_EQ(local->y, 20);
}

TEST(Pointer, AClickReachesTheControlAndThenItsContainingClips) {
    Running r(pack({
        clip("main", {child("outer", "outer")}),
        clip("outer", {rect(0, 0, 100, 100, kGrey), child("middle", "middle", 10, 10)}),
        clip("middle", {child("plain", "plain")}),  // plain: no handlers of its own
        clip("plain", {child("inner", "inner", 10, 10)}),
        clip("inner", {rect(0, 0, 20, 20, kGrey)}),
    }));
    std::vector<std::string> order;
    for (const char* p : {"outer", "outer/middle", "outer/middle/plain/inner"})
        r.at(p).on(Event::Click, "k", [&order](Clip& c) { order.push_back(c.name()); });
    Pointer ptr(*r.stage);

    ptr.press({25, 25});
    ptr.release({25, 25});
    EXPECT_EQ(order, (std::vector<std::string>{"inner", "middle", "outer"}));

    // Released elsewhere, or pressed elsewhere: no click on the inner control.
    order.clear();
    ptr.press({25, 25});
    ptr.release({80, 80});
    ptr.press({80, 80});
    ptr.release({25, 25});
    EXPECT_TRUE(order.empty());
}

TEST(Pointer, RollAndMouseEventsFollowTheControlAndItsParts) {
    Running r(pack({
        clip("main", {child("two", "two"), child("btn", "btn", 100, 0)}),
        clip("two", {rect(0, 0, 40, 40, kGrey), rect(40, 0, 40, 40, kGrey)}),
        button("btn", {rect(0, 0, 40, 40, kGrey)}),
    }));
    EventLog log;
    log.attach(r.at("two"));
    log.attach(r.at("btn"));
    Clip& btn = r.at("btn");
    Pointer ptr(*r.stage);

    ptr.move({10, 10});
    EXPECT_EQ(log.take(), (std::vector<std::string>{"mouseOver two", "rollOver two"}));
    ptr.move({12, 10});  // the same part: nothing
    EXPECT_TRUE(log.take().empty());
    ptr.move({50, 10});  // the other graphic of the same control
    EXPECT_EQ(log.take(), (std::vector<std::string>{"mouseOut two", "mouseOver two"}));
    ptr.move({110, 10});
    EXPECT_EQ(log.take(), (std::vector<std::string>{"mouseOut two", "rollOut two", "mouseOver btn", "rollOver btn"}));
    EXPECT_EQ(btn.buttonState(), ButtonState::Over);
    EXPECT_EQ(ptr.cursor(), CursorKind::Hand);

    ptr.press({110, 10});
    EXPECT_EQ(btn.buttonState(), ButtonState::Down);
    ptr.move({190, 90});  // dragged off while held: up look
    EXPECT_EQ(btn.buttonState(), ButtonState::Up);
    ptr.move({110, 10});  // and back: down again
    EXPECT_EQ(btn.buttonState(), ButtonState::Down);
    log.take();
    ptr.release({110, 10});
    EXPECT_EQ(btn.buttonState(), ButtonState::Over);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"click btn"}));

    ptr.leave();
    EXPECT_EQ(btn.buttonState(), ButtonState::Up);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"mouseOut btn", "rollOut btn"}));
    EXPECT_EQ(ptr.cursor(), CursorKind::Arrow);
}

TEST(Pointer, ASliderThumbFollowsTheDrag) {
    // Width 120, height 20: the thumb's centre runs from x 10 to x 110.
    Running r(pack({
        clip("main", {child("vol", "vol", 20, 40)}),
        slider("vol", 120, 20, 0, 1, 0.25),
    }));
    Clip& vol = r.at("vol");
    int notices = 0;
    vol.on(Event::ThumbDrag, "k", [&notices](Clip&) { ++notices; });
    Pointer ptr(*r.stage);

    ptr.move({20 + 60, 50});
    EXPECT_EQ(ptr.cursor(), CursorKind::Hand);
    ptr.press({20 + 60, 50});
    EXPECT_DOUBLE_EQ(vol.value(), 0.5);
    ptr.move({20 + 35, 50});
    EXPECT_DOUBLE_EQ(vol.value(), 0.25);
    ptr.move({300, 0});  // beyond the end, off the slider: the drag goes on
    EXPECT_DOUBLE_EQ(vol.value(), 1);
    ptr.release({300, 0});
    EXPECT_EQ(notices, 3);
    ptr.move({20 + 10, 50});  // no longer held: hovering moves nothing
    EXPECT_DOUBLE_EQ(vol.value(), 1);
    EXPECT_EQ(notices, 3);
}

TEST(Pointer, SurvivesTheControlBeingDiscardedByItsOwnHandler) {
    // The page's frame 2 no longer holds the button; its click handler goes
    // there, so the pointer's control disappears under it.
    SymbolDef page = clip("page", {child("btn", "btn")}, 2);
    page.items[0].to = 1;
    Running r(pack({
        clip("main", {child("page", "page")}),
        page,
        button("btn", {rect(0, 0, 40, 40, kGrey)}),
    }));
    EventLog log;
    r.at("page/btn").on(Event::Click, "go", [](Clip& c) { c.parent()->stopAt(2); });
    log.attach(r.at("page/btn"));
    Pointer ptr(*r.stage);
    ptr.press({10, 10});
    ptr.release({10, 10});
    EXPECT_EQ(r.stage->find("page/btn"), nullptr);
    EXPECT_EQ(ptr.over(), nullptr);
    log.take();
    ptr.refresh();
    ptr.move({11, 11});
    ptr.leave();
    EXPECT_TRUE(log.take().empty());  // nothing reaches the discarded button
}

}  // namespace
}  // namespace lp::test
