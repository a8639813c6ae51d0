// The vocabulary pages as the learner reads them on the open panel: every
// meaning and example at reading size, headwords larger, every word of the
// lesson on one side, and every text set by pango inside its box, its box
// inside the panel and clear of the other texts and of the close control.

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <map>
#include <memory>

#include "platform/render/fonts.h"
#include "runtime/tween.h"
#include "tests/course/course_data.h"
#include "vocabulary/voc_table.h"

namespace lp::test {
namespace {

constexpr double kReadingSize = 24;  // px on the 1920x1080 stage

struct Box {
    double x0, y0, x1, y1;
    bool inside(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Where an item's placement puts things on the stage.
struct Place {
    double x = 0, y = 0, scale = 1, alpha = 1;
    Place then(const Keyframe& k) const {
        return {x + scale * k.x, y + scale * k.y, scale * std::min(k.scaleX, k.scaleY), alpha * k.alpha};
    }
    Box box(double w, double h) const { return {x, y, x + scale * w, y + scale * h}; }
};

struct DrawnText {
    const TextGraphic* text;
    Place at;
    double size() const { return text->style.size * at.scale; }
    Box box() const { return at.box(text->style.width, text->style.height); }
};

// Every visible text drawn by symbol s on its frame f, through child clips
// (which stand on their first frame: the pages' sides have one).
void collect(const PackDef& pack, const SymbolDef& s, int f, Place at, std::vector<DrawnText>& out) {
    for (const Item& it : s.items) {
        if (!activeOn(it, f)) continue;
        const Place here = at.then(placementAt(it, f));
        if (here.alpha <= 0) continue;
        if (it.isChild()) {
            if (const SymbolDef* c = pack.symbol(it.symbol)) collect(pack, *c, 1, here, out);
        } else if (const auto* t = std::get_if<TextGraphic>(&it.graphic)) {
            out.push_back({t, here});
        }
    }
}

const Item* child(const SymbolDef& s, const std::string& name) {
    for (const Item& it : s.items)
        if (it.isChild() && it.name == name) return &it;
    return nullptr;
}

// Text set the way the renderer sets it, measured in pango's logical pixels.
class TextSetter {
public:
    explicit TextSetter(const PackDef& pack) {
        registerPackFonts(pack);
        context_.reset(newTextContext());
    }
    // The family pango resolves `family` to: the pack's face, or a fallback.
    std::string resolves(const std::string& family) {
        PangoFontDescription* d = pango_font_description_from_string(family.c_str());
        PangoFont* font = pango_context_load_font(context_.get(), d);
        std::string got;
        if (font) {
            PangoFontDescription* real = pango_font_describe(font);
            got = pango_font_description_get_family(real);
            pango_font_description_free(real);
            g_object_unref(font);
        }
        pango_font_description_free(d);
        return got;
    }
    // The ink of the text set in its wrap box (what the eye sees; the font's
    // line spacing is taller), in the text's units from the box's corner.
    Box ink(const TextGraphic& t) {
        std::unique_ptr<PangoLayout, void (*)(void*)> layout(pango_layout_new(context_.get()), g_object_unref);
        setTextStyle(layout.get(), t.style, t.style.width);
        pango_layout_set_text(layout.get(), t.text.data(), static_cast<int>(t.text.size()));
        PangoRectangle r;
        pango_layout_get_extents(layout.get(), &r, nullptr);
        const double k = PANGO_SCALE;
        return {r.x / k, r.y / k, (r.x + r.width) / k, (r.y + r.height) / k};
    }

private:
    struct Unref {
        void operator()(PangoContext* c) const { g_object_unref(c); }
    };
    std::unique_ptr<PangoContext, Unref> context_;
};

TEST(VocabularyPages, EveryWordIsReadableAndEveryTextFitsItsBoxAndThePanel) {
    const PackDef& pack = bundledPack();
    const SymbolDef* voc = pack.symbol(vocabulary::paths::voc);
    ASSERT_TRUE(voc);
    const Item* close = child(*voc, "exitt");
    ASSERT_TRUE(close);
    TextSetter setter(pack);
    ASSERT_EQ(setter.resolves("Andika"), "Andika") << "the pack's font is not found; the sizes below would mean little";

    const auto& lessons = courseSources().lessons;
    ASSERT_EQ(lessons.size(), vocabulary::kVocSegments.size());
    for (std::size_t k = 0; k < lessons.size(); ++k) {
        const cb::Lesson& lesson = lessons[k];
        const int open = vocabulary::kVocSegments[k].open;
        SCOPED_TRACE("lesson " + std::to_string(lesson.number));
        const Item* pageItem = child(*voc, vocabulary::pageName(lesson.number));
        ASSERT_TRUE(pageItem);
        const SymbolDef* page = pack.symbol(pageItem->symbol);
        ASSERT_TRUE(page);
        const Place pageAt = Place{}.then(placementAt(*pageItem, open));
        // The panel is the page's first graphic, under everything else.
        const auto* panelRect = std::get_if<RectGraphic>(&page->items.front().graphic);
        ASSERT_TRUE(panelRect);
        const Box panel = pageAt.then(placementAt(page->items.front(), 1)).box(panelRect->width, panelRect->height);
        EXPECT_TRUE(
            panel.inside({0, 0, static_cast<double>(pack.stage.width), static_cast<double>(pack.stage.height)}));
        const Place closeAt = Place{}.then(placementAt(*close, open));
        const SymbolDef* closeDef = pack.symbol(close->symbol);
        ASSERT_TRUE(closeDef);
        const auto& face = std::get<RectGraphic>(closeDef->items.front().graphic);
        const Box closeBox = closeAt.box(face.width, face.height);
        EXPECT_TRUE(closeBox.inside(panel));

        // The frames the page stands on: side 1 first, then each stop.
        std::vector<int> sides{1};
        for (int f : page->stopFrames)
            if (f != page->frames) sides.push_back(f);
        std::map<std::string, int> seen;  // meaning or example -> sides showing it
        double headwordSmallest = 1e9, lineLargest = 0;
        for (int f : sides) {
            std::vector<DrawnText> texts;
            collect(pack, *page, f, pageAt, texts);
            ASSERT_FALSE(texts.empty());
            for (std::size_t i = 0; i < texts.size(); ++i) {
                const DrawnText& t = texts[i];
                // The text as written: the build breaks its lines.
                std::string s = t.text->text;
                std::replace(s.begin(), s.end(), '\n', ' ');
                const Box ink = setter.ink(*t.text);
                // A glyph may reach a tenth of its size past the box's left edge (the
                // tail of a "j"), never further.
                EXPECT_TRUE(ink.inside(
                    {-0.1 * t.text->style.size, -0.5, t.text->style.width + 0.5, t.text->style.height + 0.5}))
                    << "spills out of its box: " << s << " (ink from " << ink.x0 << ", " << ink.y0 << " to " << ink.x1
                    << ", " << ink.y1 << " in a box of " << t.text->style.width << " by " << t.text->style.height
                    << ")";
                EXPECT_TRUE(t.box().inside(panel)) << "outside the panel: " << s;
                EXPECT_FALSE(t.box().overlaps(closeBox)) << "under the close control: " << s;
                for (std::size_t j = i + 1; j < texts.size(); ++j)
                    EXPECT_FALSE(t.box().overlaps(texts[j].box())) << s << " | " << texts[j].text->text;
                for (const cb::VocabEntry& e : lesson.vocabulary) {
                    if (s == e.meaning || s == e.example) {
                        ++seen[s];
                        EXPECT_GE(t.size(), kReadingSize) << s;
                        lineLargest = std::max(lineLargest, t.size());
                    } else if (s == e.word) {
                        headwordSmallest = std::min(headwordSmallest, t.size());
                    }
                }
            }
        }
        for (const cb::VocabEntry& e : lesson.vocabulary) {
            EXPECT_EQ(seen[e.meaning], 1) << "line " << e.line << ": the meaning shows on one side";
            EXPECT_EQ(seen[e.example], 1) << "line " << e.line << ": the example shows on one side";
        }
        EXPECT_GT(headwordSmallest, lineLargest) << "headwords stand out";
    }
}

}  // namespace
}  // namespace lp::test
