// Every text the learner can see, on every screen and panel, stands off what
// is drawn behind it by at least 4.5:1: the real course drawn by the
// renderer, the colour behind each text read from the pixels round its
// letters. Each panel's small state clips (a verdict, a message) are shown
// on each of their frames in turn, so feedback is measured too.
#include <cairo.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "../grammar/grammar_player.h"
#include "../shell/colour_contrast.h"
#include "../shell/stage_geometry.h"
#include "platform/render/fonts.h"
#include "platform/render/renderer.h"
#include "runtime/hit_test.h"
#include "runtime/tween.h"

namespace lp {
namespace {

using test::related;

using test::contrast;
using test::Rgb;

// Where a clip's own coordinates land on the stage, and how opaque it is.
struct Place {
    double x = 0, y = 0, sx = 1, sy = 1, alpha = 1;
    Place then(const Keyframe& k) const {
        return {x + k.x * sx, y + k.y * sy, sx * k.scaleX, sy * k.scaleY, alpha * std::min(k.alpha, 1.0)};
    }
};

struct Shown {
    std::string where;
    const Clip* owner;
    const TextGraphic* text;
    Place at;
};

const std::vector<Item>& itemsOf(const Clip& c) {
    const SymbolDef& d = c.def();
    if (d.kind != SymbolKind::Button) return d.items;
    if (c.buttonState() == ButtonState::Over && !d.looks.over.empty()) return d.looks.over;
    if (c.buttonState() == ButtonState::Down && !d.looks.down.empty()) return d.looks.down;
    return d.looks.up;
}

// The texts drawn at full opacity under clip c.
void collect(const Clip& c, Place at, std::vector<Shown>& out) {
    if (!c.visible() || at.alpha < 0.99) return;
    const int frame = c.def().kind == SymbolKind::Button ? 1 : c.currentFrame();
    for (const Item& it : itemsOf(c))
        if (!it.isChild() && activeOn(it, frame))
            if (const auto* t = std::get_if<TextGraphic>(&it.graphic)) {
                Place p = at.then(placementAt(it, frame));
                if (p.alpha >= 0.99) out.push_back({c.path(), &c, t, p});
            }
    for (const auto& kid : c.children())
        if (kid->placement()) collect(*kid, at.then(placementAt(*kid->placement(), frame)), out);
}

class Screen {
public:
    Screen() : s_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1920, 1080)), context_(nullptr, g_object_unref) {}
    ~Screen() { cairo_surface_destroy(s_); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Draws the stage and measures each text against what is behind it.
    void check(Stage& stage, const std::string& screen) {
        if (!context_) {
            registerPackFonts(stage.pack());
            context_.reset(newTextContext());
        }
        Renderer(stage.pack()).render(stage, s_);
        std::vector<Shown> texts;
        collect(stage.root(), {}, texts);
        for (const Shown& t : texts) {
            const std::string& s = t.text->text;
            if (s.find_first_not_of(" \n") == std::string::npos) continue;
            // The letters' ink box, as pango sets them in the text's box.
            std::unique_ptr<PangoLayout, void (*)(void*)> layout(pango_layout_new(context_.get()), g_object_unref);
            setTextStyle(layout.get(), t.text->style, t.text->style.width);
            pango_layout_set_text(layout.get(), s.data(), static_cast<int>(s.size()));
            PangoRectangle ink;
            pango_layout_get_extents(layout.get(), &ink, nullptr);
            const double k = PANGO_SCALE;
            const int x0 = std::max(0, int(t.at.x + ink.x / k * t.at.sx)),
                      y0 = std::max(0, int(t.at.y + ink.y / k * t.at.sy));
            const int x1 = std::min(1920, int(t.at.x + (ink.x + ink.width) / k * t.at.sx) + 1),
                      y1 = std::min(1080, int(t.at.y + (ink.y + ink.height) / k * t.at.sy) + 1);
            if (x1 - x0 < 4 || y1 - y0 < 4) continue;  // off the stage
            const Colour& c = t.text->style.colour;
            const Rgb colour{c.r, c.g, c.b};
            std::map<Rgb, int> behind;
            int own = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const Rgb p = at(x, y);
                    const int d = std::abs(p.r - colour.r) + std::abs(p.g - colour.g) + std::abs(p.b - colour.b);
                    own += d <= 24;
                    if (d > 90) ++behind[p];
                }
            // A text under something else (a panel, or the scrim a panel dims
            // the screen with) is not there to be read: the pointer there
            // reaches what covers it.
            const Hit hit = hitTest(stage, {(x0 + x1) / 2.0, (y0 + y1) / 2.0});
            if (hit.owner && !related(hit.owner, t.owner)) continue;
            if (behind.empty() || own * 50 < (x1 - x0) * (y1 - y0)) continue;
            const Rgb ground = std::max_element(behind.begin(), behind.end(), [](auto& a, auto& b) {
                                   return a.second < b.second;
                               })->first;
            ++measured;
            EXPECT_GE(contrast(colour, ground), 4.5)
                << screen << ": \"" << s.substr(0, 60) << "\" in " << t.where << " (" << colour.r << "," << colour.g
                << "," << colour.b << " on " << ground.r << "," << ground.g << "," << ground.b << ")";
        }
    }
    int measured = 0;

private:
    Rgb at(int x, int y) const {
        std::uint32_t px;
        std::memcpy(&px, cairo_image_surface_get_data(s_) + y * cairo_image_surface_get_stride(s_) + x * 4, 4);
        return {int(px >> 16 & 255), int(px >> 8 & 255), int(px & 255)};
    }
    cairo_surface_t* s_;
    std::unique_ptr<PangoContext, void (*)(void*)> context_;
};

// The small stopped clips under c that show text, of their own or on the
// face button of each frame: a verdict, a message, a toggle's label.
void stateClips(Clip& c, std::vector<Clip*>& out) {
    if (!c.visible()) return;
    const SymbolDef& d = c.def();
    auto showsText = [&](const Item& it) {
        if (std::holds_alternative<TextGraphic>(it.graphic)) return true;
        const SymbolDef* face = it.isChild() ? c.stage().pack().symbol(it.symbol) : nullptr;
        return face && face->kind == SymbolKind::Button &&
               std::any_of(face->looks.up.begin(), face->looks.up.end(),
                           [](const Item& l) { return std::holds_alternative<TextGraphic>(l.graphic); });
    };
    if (d.kind == SymbolKind::Clip && !c.isPlaying() && d.frames >= 2 && d.frames <= 6 &&
        std::any_of(d.items.begin(), d.items.end(), showsText))
        out.push_back(&c);
    for (const auto& kid : c.children()) stateClips(*kid, out);
}

void checkScreen(Screen& screen, test::CoursePlayer& p, const std::string& name) {
    screen.check(p.stage, name);
    std::vector<Clip*> states;
    stateClips(p.stage.root(), states);
    for (Clip* c : states) {
        const int was = c->currentFrame();
        for (int f = 1; f <= c->totalFrames(); ++f) {
            if (f == was) continue;
            c->stopAt(f);
            screen.check(p.stage, name + ", " + c->path() + " on frame " + std::to_string(f));
        }
        c->stopAt(was);
    }
}

TEST(TextContrast, EveryTextOnEveryPanelReadsAtFourAndAHalfToOne) {
    Screen screen;
    {
        test::CoursePlayer p;
        p.toMainScreen();
        p.ticks(4);
        checkScreen(screen, p, "main screen");
    }
    for (const char* opener : {"vocabulary", "quizee", "record", "about"}) {
        test::CoursePlayer p;
        p.toMainScreen();
        p.click(opener);
        p.ticks(60);
        checkScreen(screen, p, std::string("the panel of ") + opener);
    }
    {
        test::GrammarPlayer p;
        p.open();
        checkScreen(screen, p, "the grammar board");
        p.startDeck(1);
        p.ticks(4);
        checkScreen(screen, p, "a grammar deck's first slide");
        p.next(1);
        p.ticks(4);
        checkScreen(screen, p, "a grammar deck's second slide");
    }
    EXPECT_GT(screen.measured, 300);
}

}  // namespace
}  // namespace lp
