// The colour swatches on the pixels of the real course's screenshots taken
// by the headless player: each recolours the sentence text as its transform
// says, the text stays readable on its panel under each of them, and each
// swatch's chip shows the colour its transform gives the text.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "../lesson/course_player.h"
#include "../shell/colour_contrast.h"
#include "../shell/stage_geometry.h"
#include "lesson/paths.h"
#include "platform/render/renderer.h"
#include "shell/paths.h"

namespace lp {
namespace {

using test::contrast;
using test::Rgb;

namespace fs = std::filesystem;

class Png {
public:
    explicit Png(const fs::path& file) : s_(cairo_image_surface_create_from_png(file.c_str())) {
        EXPECT_EQ(cairo_surface_status(s_), CAIRO_STATUS_SUCCESS) << file;
    }
    ~Png() { cairo_surface_destroy(s_); }
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;
    Rgb at(int x, int y) const {
        std::uint32_t px;
        std::memcpy(&px, cairo_image_surface_get_data(s_) + y * cairo_image_surface_get_stride(s_) + x * 4, 4);
        return {int(px >> 16 & 255), int(px >> 8 & 255), int(px & 255)};
    }

private:
    cairo_surface_t* s_;
};

// The two colours that cover most of a box: the panel behind the text, and
// the solid fill of the letters (the most common colour clearly apart from
// the panel; anti-aliased edges are spread over many colours).
std::pair<Rgb, Rgb> panelAndText(const Png& png, Point from, Point to) {
    std::map<Rgb, int> counts;
    for (int y = int(from.y); y < int(to.y); ++y)
        for (int x = int(from.x); x < int(to.x); ++x) ++counts[png.at(x, y)];
    auto most = [&](auto keep) {
        Rgb best{-1, -1, -1};
        int n = 0;
        for (auto& [c, k] : counts)
            if (k > n && keep(c)) n = k, best = c;
        return best;
    };
    Rgb panel = most([](Rgb) { return true; });
    Rgb text =
        most([&](Rgb c) { return std::abs(c.r - panel.r) + std::abs(c.g - panel.g) + std::abs(c.b - panel.b) > 60; });
    return {panel, text};
}

TEST(Swatches, RecolourTheTextReadablyAndShowTheirColourOnTheirChip) {
    // Where the sentence's text box and the chips stand on the main screen.
    test::CoursePlayer player;
    player.toMainScreen();
    player.click(shell::paths::color);
    Clip& txt = player.at(lesson::paths::txtcon);
    const Point box = test::stageOrigin(txt);
    const TextGraphic* page = nullptr;
    for (const Item& it : txt.def().items)
        if (activeOn(it, txt.currentFrame()))
            if (auto* t = std::get_if<TextGraphic>(&it.graphic)) page = t;
    ASSERT_TRUE(page);
    auto chipCentre = [&](const char* swatch) {
        Clip& chip = player.at(std::string(swatch) + "/chip");
        const Point o = test::stageOrigin(chip);
        const auto& look = chip.def().looks.up.at(0);
        const auto& image = std::get<ImageGraphic>(look.graphic);
        return Point{o.x + image.width / 2, o.y + image.height / 2};
    };

    fs::path dir = fs::temp_directory_path() / ("lp-swatches-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "script.txt") << "until / frame 203\n"
                                      << "screenshot " << (dir / "plain.png") << "\n"
                                      << "click color\n"
                                      << "click orangecolor\n"
                                      << "screenshot " << (dir / "orange.png") << "\n"
                                      << "click witecolor\n"
                                      << "screenshot " << (dir / "white.png") << "\n"
                                      << "click bluecolor\n"
                                      << "screenshot " << (dir / "blue.png") << "\n";
    std::string cmd = std::string(LP_BINARY_DIR) + "/lessonplayer --headless --script " +
                      (dir / "script.txt").string() + " > " + (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "out.txt").rdbuf();

    const Point to{box.x + page->style.width, box.y + page->style.height};
    const auto [panel, plain] = panelAndText(Png(dir / "plain.png"), box, to);
    EXPECT_GE(contrast(plain, panel), 4.5) << "the sentence's own colour on its panel";
    auto channel = [](int v, double m) { return std::clamp(int(std::lround(v * m)), 0, 255); };
    struct Case {
        const char* shot;
        const char* swatch;
        Rgb want;
    } cases[] = {
        {"orange.png",
         shell::paths::orangecolor,
         {channel(plain.r, 0.996), channel(plain.g, 0.478), channel(plain.b, 0.082)}},
        {"white.png", shell::paths::witecolor, {255, 255, 255}},  // every channel of 26 or more shows 255
        {"blue.png", shell::paths::bluecolor, {plain.r > 0 ? 255 : 0, plain.g, plain.b}},  // only red goes to full
    };
    for (const Case& c : cases) {
        Png shot(dir / c.shot);
        const auto [under, got] = panelAndText(shot, box, to);
        EXPECT_EQ(under, panel) << c.shot << ": the panel keeps its colour";
        EXPECT_NEAR(got.r, c.want.r, 1) << c.shot;
        EXPECT_NEAR(got.g, c.want.g, 1) << c.shot;
        EXPECT_NEAR(got.b, c.want.b, 1) << c.shot;
        EXPECT_GE(contrast(got, panel), 4.5) << c.shot;
        const Point centre = chipCentre(c.swatch);
        const Rgb chip = shot.at(int(centre.x), int(centre.y));
        EXPECT_NEAR(chip.r, got.r, 2) << c.swatch << "'s chip";
        EXPECT_NEAR(chip.g, got.g, 2) << c.swatch << "'s chip";
        EXPECT_NEAR(chip.b, got.b, 2) << c.swatch << "'s chip";
    }
    fs::remove_all(dir);
}

// A colour's hue in degrees and its saturation (0..1), as HSV has them.
std::pair<double, double> hueAndSaturation(Rgb c) {
    const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    if (hi == 0 || hi == lo) return {0, 0};
    const double d = hi - lo;
    double h = hi == c.r ? std::fmod((c.g - c.b) / d, 6.0) : hi == c.g ? (c.b - c.r) / d + 2 : (c.r - c.g) / d + 4;
    h *= 60;
    if (h < 0) h += 360;
    return {h, d / hi};
}

// Under each swatch the letters' anti-aliased edges, not only their solid
// middles, have the chip's hue: a transform that saturates a channel must
// not tint the blend of the text with its black backdrop. At the stage's
// size and at twice it (3840 x 2160).
TEST(Swatches, TheLettersEdgesHaveTheChipsHue) {
    test::CoursePlayer player;
    player.toMainScreen();
    player.click(shell::paths::color);
    Clip& txt = player.at(lesson::paths::txtcon);
    // The sentence's black backdrop, inside its rounded corners: there every
    // pixel is the text, the backdrop or a blend of the two.
    const Item& backdrop = txt.def().items.at(0);
    const auto* ground = std::get_if<RectGraphic>(&backdrop.graphic);
    ASSERT_TRUE(ground);
    const Keyframe kb = placementAt(backdrop, txt.currentFrame());
    const Point origin = test::stageOrigin(txt);
    const Point box{origin.x + kb.x + ground->radius, origin.y + kb.y + ground->radius};
    const Point end{origin.x + kb.x + ground->width - ground->radius,
                    origin.y + kb.y + ground->height - ground->radius};
    for (const char* swatch : {shell::paths::orangecolor, shell::paths::witecolor, shell::paths::bluecolor}) {
        player.click(swatch);
        ASSERT_FALSE(txt.colourTransform().isIdentity()) << swatch;
        Clip& chip = player.at(std::string(swatch) + "/chip");
        const Point o = test::stageOrigin(chip);
        const auto& image = std::get<ImageGraphic>(chip.def().looks.up.at(0).graphic);
        for (int scale : {1, 2}) {
            SCOPED_TRACE(std::string(swatch) + " at x" + std::to_string(scale));
            cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1920 * scale, 1080 * scale);
            Renderer(player.stage.pack()).render(player.stage, s);
            auto at = [&](double x, double y) {
                std::uint32_t px;
                std::memcpy(&px,
                            cairo_image_surface_get_data(s) + int(y * scale) * cairo_image_surface_get_stride(s) +
                                int(x * scale) * 4,
                            4);
                return Rgb{int(px >> 16 & 255), int(px >> 8 & 255), int(px & 255)};
            };
            const Rgb chipColour = at(o.x + image.width / 2, o.y + image.height / 2);
            // Edge pixels: neither the black backdrop nor the letters' solid
            // fill, bright enough for their hue to show.
            std::map<Rgb, int> counts;
            std::vector<Rgb> edge;
            for (int y = int(box.y * scale); y < int(end.y * scale); ++y)
                for (int x = int(box.x * scale); x < int(end.x * scale); ++x)
                    ++counts[at(double(x) / scale, double(y) / scale)];
            Rgb solid{};
            int most = 0;
            for (auto& [c, n] : counts)
                if (c.r + c.g + c.b > 0 && n > most) most = n, solid = c;
            for (auto& [c, n] : counts) {
                const int hi = std::max({c.r, c.g, c.b});
                if (c == solid || hi < 48 || hi > 0.9 * std::max({solid.r, solid.g, solid.b})) continue;
                for (int k = 0; k < n; ++k) edge.push_back(c);
            }
            cairo_surface_destroy(s);
            ASSERT_GT(edge.size(), 200u) << "the text's edges are found";
            std::vector<double> hues, sats;
            for (Rgb c : edge) {
                auto [h, sat] = hueAndSaturation(c);
                hues.push_back(h);
                sats.push_back(sat);
            }
            auto median = [](std::vector<double> v) {
                std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
                return v[v.size() / 2];
            };
            const auto [chipHue, chipSat] = hueAndSaturation(chipColour);
            if (chipSat == 0) {
                EXPECT_LT(median(sats), 0.02) << "a white chip: grey edges";
            } else {
                EXPECT_NEAR(median(hues), chipHue, 2)
                    << "chip " << chipColour.r << "," << chipColour.g << "," << chipColour.b;
                EXPECT_NEAR(median(sats), chipSat, 0.1);
            }
        }
    }
}

}  // namespace
}  // namespace lp
