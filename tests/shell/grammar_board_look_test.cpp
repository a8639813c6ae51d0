// The grammar board on the rendered pixels: the tab marked open (its gold
// frame and the bridge to the stage) is the topic whose slides are seen,
// however many topics stand open behind it, and an open tab shows the arrow
// cursor, as a click on it changes nothing.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../grammar/grammar_player.h"
#include "../shell/colour_contrast.h"
#include "platform/render/renderer.h"
#include "runtime/hit_test.h"

namespace lp {
namespace {

using test::Rgb;

// The board's measures on the 1920 x 1080 stage: the tabs' column and pitch,
// and the colours of the mark and of the board's ground.
constexpr int kTabLeft = 48, kTabRight = 48 + 548, kTabTop = 150, kPitch = 146, kTabMiddle = 63;
constexpr Rgb kGold{255, 201, 74}, kGround{45, 62, 99};

struct Marks {
    Rgb frame[6], bridge[6];
};

// What the board shows beside each tab: its frame (just left of the tab)
// and its bridge (between the tab and the stage).
Marks marksOn(const Stage& stage) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1920, 1080);
    Renderer(stage.pack()).render(stage, s);
    auto at = [&](int x, int y) {
        std::uint32_t px;
        std::memcpy(&px, cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + x * 4, 4);
        return Rgb{int(px >> 16 & 255), int(px >> 8 & 255), int(px & 255)};
    };
    Marks m;
    for (int k = 0; k < 6; ++k) {
        const int y = kTabTop + k * kPitch + kTabMiddle;
        m.frame[k] = at(kTabLeft - 4, y);
        m.bridge[k] = at(kTabRight + 12, y);
    }
    cairo_surface_destroy(s);
    return m;
}

// The one topic (1 to 6) whose tab carries the mark; 0: none; -1: more.
int markedTopic(const Stage& stage) {
    const Marks m = marksOn(stage);
    int marked = 0;
    for (int k = 0; k < 6; ++k) {
        const bool frame = m.frame[k] == kGold, bridge = m.bridge[k] == kGold;
        EXPECT_EQ(frame, bridge) << "topic " << k + 1 << ": frame and bridge go together";
        EXPECT_TRUE(frame || m.frame[k] == kGround) << "topic " << k + 1;
        if (frame) marked = marked ? -1 : k + 1;
    }
    return marked;
}

TEST(GrammarBoard, MarksTheTopicWhoseSlidesAreSeen) {
    struct Step {
        const char* what;
        int panel;   // clicked: the tab, or its close control
        bool close;  // the close control
        int marked;  // the topic marked afterwards
    };
    // Topic 1 opens every topic; a click on topic 3 then changes nothing;
    // topic 1's close control closes topic 1 alone, so topic 2's slides
    // show; topic 4's closes 4 to 1, leaving topic 5.
    const Step fromTopic1[] = {{"topic 1", 1, false, 1},
                               {"topic 3 while all are open", 3, false, 1},
                               {"topic 1's close control", 1, true, 2},
                               {"topic 4's close control", 4, true, 5},
                               {"topic 6's close control", 6, true, 0}};
    // On a fresh board topic 3 opens 3 to 6 and shows its own slides.
    const Step fromTopic3[] = {{"topic 3", 3, false, 3}, {"topic 2", 2, false, 2}};
    for (const auto& steps : {std::vector<Step>(std::begin(fromTopic1), std::end(fromTopic1)),
                              std::vector<Step>(std::begin(fromTopic3), std::end(fromTopic3))}) {
        test::GrammarPlayer p;
        p.open();
        EXPECT_EQ(markedTopic(p.stage), 0) << "no topic open";
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            if (s.close)
                p.clickClose(s.panel);
            else
                p.clickPanel(s.panel);
            EXPECT_EQ(markedTopic(p.stage), s.marked);
        }
    }
}

TEST(GrammarBoard, AnOpenTabShowsTheArrowAndAClosedOneTheHand) {
    test::GrammarPlayer p;
    p.open();
    p.clickPanel(3);  // topics 3 to 6 open, 1 and 2 at rest
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE("topic " + std::to_string(k));
        // The tab's left part, clear of the close control in its right end.
        const Point point{kTabLeft + 150.0, kTabTop + (k - 1) * kPitch + 90.0};
        const Clip* hit = hitTest(p.stage, point).control;
        ASSERT_TRUE(hit);
        bool hand = false;
        for (const Clip* c = hit; c; c = c->parent())
            if (c->def().kind == SymbolKind::Button || c->handCursor()) hand = true;
        EXPECT_EQ(hand, k < 3);
        // Either way the click reaches the panel's open handler.
        bool reachesPanel = false;
        for (const Clip* c = hit; c; c = c->parent())
            if (c == &p.panel(k)) reachesPanel = true;
        EXPECT_TRUE(reachesPanel);
    }
}

}  // namespace
}  // namespace lp
