// The sentence pages as the learner reads them: every sentence sets, with
// pango as the renderer sets it, on exactly the lines the course build broke
// it into, and the block sits centred on the panel, clear of the line that
// says where the learner is.

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/render/fonts.h"
#include "runtime/tween.h"
#include "tests/course/course_data.h"

namespace lp::test {
namespace {

struct Ink {
    double x0, y0, x1, y1;
    int lines;
};

// The ink of a text set in its wrap box, from the box's corner.
Ink setInk(PangoContext* context, const TextGraphic& t) {
    std::unique_ptr<PangoLayout, void (*)(void*)> layout(pango_layout_new(context), g_object_unref);
    setTextStyle(layout.get(), t.style, t.style.width);
    pango_layout_set_text(layout.get(), t.text.data(), static_cast<int>(t.text.size()));
    PangoRectangle r;
    pango_layout_get_extents(layout.get(), &r, nullptr);
    const double k = PANGO_SCALE;
    return {r.x / k, r.y / k, (r.x + r.width) / k, (r.y + r.height) / k, pango_layout_get_line_count(layout.get())};
}

TEST(SentencePages, EverySentenceSetsOnItsOwnLinesCentredOnThePanel) {
    const PackDef& pack = bundledPack();
    const SymbolDef* pages = pack.symbol("txtcon");
    ASSERT_TRUE(pages);
    registerPackFonts(pack);
    std::unique_ptr<PangoContext, void (*)(void*)> context(newTextContext(), g_object_unref);
    // The panel's backdrop on every page: the room the texts must keep to.
    const Item& backdrop = pages->items.at(0);
    const auto* panel = std::get_if<RectGraphic>(&backdrop.graphic);
    ASSERT_TRUE(panel);
    const double left = backdrop.keys.empty() ? 0 : backdrop.keys[0].x;
    const double right = left + panel->width;
    const double middle = left + panel->width / 2;

    int twoLines = 0;
    for (int f = 1; f <= pages->frames; ++f) {
        const Item* where = nullptr;
        const Item* sentence = nullptr;
        for (const Item& it : pages->items)
            if (activeOn(it, f) && std::holds_alternative<TextGraphic>(it.graphic)) (where ? sentence : where) = &it;
        ASSERT_TRUE(where && sentence) << "page " << f;
        const auto& text = std::get<TextGraphic>(sentence->graphic);
        const Keyframe at = placementAt(*sentence, f);
        const Ink ink = setInk(context.get(), text);
        const int lines = 1 + static_cast<int>(std::count(text.text.begin(), text.text.end(), '\n'));
        twoLines += lines == 2;
        EXPECT_EQ(ink.lines, lines) << "page " << f << " wraps once more: " << text.text;
        EXPECT_GE(at.x + ink.x0, left) << "page " << f;
        EXPECT_LE(at.x + ink.x1, right) << "page " << f;
        EXPECT_NEAR(at.x + (ink.x0 + ink.x1) / 2, middle, 4) << "page " << f << " is not centred";
        const auto& whereText = std::get<TextGraphic>(where->graphic);
        const Ink whereInk = setInk(context.get(), whereText);
        EXPECT_GE(at.y + ink.y0, placementAt(*where, f).y + whereInk.y1) << "page " << f << " runs into the line above";
        EXPECT_LE(at.y + ink.y1, panel->height) << "page " << f << " runs out of the panel";
    }
    EXPECT_GT(twoLines, 0);
}

}  // namespace
}  // namespace lp::test
