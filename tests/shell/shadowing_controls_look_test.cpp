// The shadowing mode's two toggles on the rendered pixels and under a real
// pointer: the Shadow tile has the face, the edge and the hover look of the
// top bar's other tiles, its labels sit as theirs do and clear of their
// neighbours and of the bar's rules; the Loop pill has an edge, a gold edge
// under the pointer, and its label on the baseline of the panel's position
// line beside it. Both show the hand cursor and a click through the pointer
// switches them.
#include <cairo.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../lesson/course_player.h"
#include "../shell/colour_contrast.h"
#include "../shell/stage_geometry.h"
#include "lesson/paths.h"
#include "platform/render/fonts.h"
#include "platform/render/renderer.h"
#include "runtime/pointer.h"
#include "runtime/tween.h"

namespace lp {
namespace {

using test::Rgb;
using test::stageOrigin;

class Picture {
public:
    explicit Picture(const Stage& stage) : s_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1920, 1080)) {
        Renderer(stage.pack()).render(stage, s_);
    }
    ~Picture() { cairo_surface_destroy(s_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    Rgb at(double x, double y) const {
        std::uint32_t px;
        std::memcpy(&px, cairo_image_surface_get_data(s_) + int(y) * cairo_image_surface_get_stride(s_) + int(x) * 4,
                    4);
        return {int(px >> 16 & 255), int(px >> 8 & 255), int(px & 255)};
    }

private:
    cairo_surface_t* s_;
};

bool near(const Rgb& a, const Rgb& b, int by) {
    return std::abs(a.r - b.r) <= by && std::abs(a.g - b.g) <= by && std::abs(a.b - b.b) <= by;
}

// The pixels along a tile's edges, clear of its glyph: a row through the top
// edge and a column through the left edge, drop and ground included.
std::vector<Rgb> edgeOf(const Picture& pic, Point tile) {
    std::vector<Rgb> out;
    for (int x = -3; x < 76; ++x) out.push_back(pic.at(tile.x + x, tile.y + 8));
    for (int y = -3; y < 76; ++y) out.push_back(pic.at(tile.x + 6, tile.y + y));
    return out;
}

void expectSameEdges(const std::vector<Rgb>& want, const std::vector<Rgb>& got, const std::string& what) {
    ASSERT_EQ(want.size(), got.size());
    int differ = 0;
    for (std::size_t i = 0; i < want.size(); ++i) differ += !near(want[i], got[i], 12);
    EXPECT_EQ(differ, 0) << what;
}

TEST(ShadowingControls, TheShadowTileHasTheTopBarTilesFaceAtRestAndUnderThePointer) {
    test::CoursePlayer p;
    p.toMainScreen();
    Pointer pointer(p.stage);
    const Point words = stageOrigin(p.at("vocabulary")), shadow = stageOrigin(p.at("shadowb"));
    ASSERT_EQ(words.y, shadow.y);
    pointer.move({600, 600});  // on the ground, over nothing
    {
        Picture rest(p.stage);
        expectSameEdges(edgeOf(rest, words), edgeOf(rest, shadow), "at rest");
    }
    pointer.move({words.x + 36, words.y + 36});
    EXPECT_EQ(pointer.cursor(), CursorKind::Hand);
    std::vector<Rgb> wordsOver;
    {
        Picture over(p.stage);
        wordsOver = edgeOf(over, words);
    }
    pointer.move({shadow.x + 36, shadow.y + 36});
    EXPECT_EQ(pointer.cursor(), CursorKind::Hand);
    Picture over(p.stage);
    expectSameEdges(wordsOver, edgeOf(over, shadow), "under the pointer");
    int gold = 0;
    for (int y = 80; y < 110; ++y)
        for (int x = 0; x < 72; ++x) gold += near(over.at(shadow.x + x, shadow.y + y), {255, 201, 74}, 24);
    EXPECT_GT(gold, 20) << "the label turns gold under the pointer";

    pointer.press({shadow.x + 36, shadow.y + 36});
    pointer.release({shadow.x + 36, shadow.y + 36});
    EXPECT_NE(p.at("shadowb").currentFrame(), 1) << "a click through the pointer reaches the toggle";
}

// A text as the player sets it: its ink's left and right ends and its
// baseline, on the stage.
struct Set {
    double left, right, baseline;
};
Set setAt(const TextGraphic& t, Point at) {
    // Its own context, let go with the layout: one kept to the end would
    // still hold fonts when the sanitizer build releases fontconfig at exit.
    std::unique_ptr<PangoContext, void (*)(void*)> context(newTextContext(), g_object_unref);
    std::unique_ptr<PangoLayout, void (*)(void*)> layout(pango_layout_new(context.get()), g_object_unref);
    setTextStyle(layout.get(), t.style, t.style.width);
    pango_layout_set_text(layout.get(), t.text.data(), static_cast<int>(t.text.size()));
    PangoRectangle ink;
    pango_layout_get_extents(layout.get(), &ink, nullptr);
    const double k = PANGO_SCALE;
    return {at.x + ink.x / k, at.x + (ink.x + ink.width) / k, at.y + pango_layout_get_baseline(layout.get()) / k};
}

// The label of a top-bar tile: the text of its face button's up look.
Set labelOf(const Clip& tile) {
    const Clip* face = &tile;
    for (const auto& kid : tile.children())
        if (kid->def().kind == SymbolKind::Button) face = kid.get();
    EXPECT_EQ(face->def().kind, SymbolKind::Button) << tile.path();
    for (const Item& it : face->def().looks.up)
        if (const auto* t = std::get_if<TextGraphic>(&it.graphic)) {
            EXPECT_EQ(t->style.size, 23) << tile.path();
            EXPECT_FALSE(t->style.bold) << tile.path();
            const Keyframe kf = placementAt(it, 1);
            const Point o = stageOrigin(*face);
            return setAt(*t, {o.x + kf.x, o.y + kf.y});
        }
    ADD_FAILURE() << tile.path() << " has no label";
    return {};
}

TEST(ShadowingControls, TheShadowTilesLabelsSitAsTheOthersAndClearOfNeighboursAndRules) {
    test::CoursePlayer p;
    p.toMainScreen();
    registerPackFonts(p.stage.pack());
    const Clip& root = p.stage.root();
    // The bar's rules: the thin upright rectangles in it.
    std::vector<double> rules;
    for (const Item& it : root.def().items)
        if (const auto* r = std::get_if<RectGraphic>(&it.graphic); r && r->width <= 2 && r->height == 72)
            if (activeOn(it, root.currentFrame())) rules.push_back(placementAt(it, root.currentFrame()).x);
    ASSERT_GE(rules.size(), 2u);
    const Set words = labelOf(p.at("vocabulary"));
    for (int frame = 1; frame <= 3; ++frame) {
        p.at("shadowb").stopAt(frame);
        const Point tile = stageOrigin(p.at("shadowb"));
        const Set shadow = labelOf(p.at("shadowb"));
        const std::string on = "on frame " + std::to_string(frame);
        EXPECT_DOUBLE_EQ(shadow.baseline, words.baseline) << on;
        EXPECT_NEAR((shadow.left + shadow.right) / 2, tile.x + 36, 1) << on;
        for (const char* other : {"vocabulary", "a1", "quizee", "record", "about", "facebook", "website", "exitb"}) {
            const Set o = labelOf(p.at(other));
            EXPECT_TRUE(o.right + 16 <= shadow.left || shadow.right + 16 <= o.left)
                << "the Shadow label " << on << " comes within 16 px of " << other << "'s";
        }
        for (double x : rules) {
            EXPECT_TRUE(x + 2 + 24 <= tile.x || tile.x + 72 + 24 <= x) << "a rule at " << x << " by the tile";
            EXPECT_TRUE(x + 2 + 16 <= shadow.left || shadow.right + 16 <= x)
                << "a rule at " << x << " by the label " << on;
        }
    }
}

TEST(ShadowingControls, TheLoopPillHasAnEdgeAHoverLookAndThePanelsBaseline) {
    test::CoursePlayer p;
    p.toMainScreen();
    registerPackFonts(p.stage.pack());
    Clip& loop = p.at("loopb");
    const Point pill = stageOrigin(loop);
    // The panel's position line ("Lesson 1 · 1 of 24"): the page's 24 px text.
    const Clip& pages = p.at(lesson::paths::txtcon);
    double where = -1;
    for (const Item& it : pages.def().items)
        if (const auto* t = std::get_if<TextGraphic>(&it.graphic); t && activeOn(it, 1) && t->style.size == 24) {
            const Keyframe kf = placementAt(it, 1);
            const Point o = stageOrigin(pages);
            where = setAt(*t, {o.x + kf.x, o.y + kf.y}).baseline;
        }
    ASSERT_GT(where, 0);
    Pointer pointer(p.stage);
    pointer.move({600, 600});
    const Rgb edge{124, 147, 200}, gold{255, 201, 74};
    for (int frame = 1; frame <= 2; ++frame) {
        const std::string on = "on frame " + std::to_string(frame);
        EXPECT_NEAR(labelOf(loop).baseline, where, 0.5) << on;
        {
            Picture rest(p.stage);
            EXPECT_TRUE(near(rest.at(pill.x, pill.y + 20), edge, 8)) << "the edge at rest " << on;
        }
        pointer.move({pill.x + 52, pill.y + 20});
        EXPECT_EQ(pointer.cursor(), CursorKind::Hand) << on;
        {
            Picture over(p.stage);
            EXPECT_TRUE(near(over.at(pill.x, pill.y + 20), gold, 8)) << "the edge under the pointer " << on;
        }
        pointer.press({pill.x + 52, pill.y + 20});
        pointer.release({pill.x + 52, pill.y + 20});
        EXPECT_EQ(loop.currentFrame(), frame == 1 ? 2 : 1) << "a click through the pointer " << on;
        pointer.move({600, 600});
    }
}

}  // namespace
}  // namespace lp
