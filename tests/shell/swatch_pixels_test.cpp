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

#include "../lesson/course_player.h"
#include "../shell/stage_geometry.h"
#include "lesson/paths.h"
#include "shell/paths.h"

namespace lp {
namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
    bool operator<(const Rgb& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
    bool operator==(const Rgb&) const = default;
};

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

double luminance(Rgb c) {
    auto lin = [](int v) {
        double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double contrast(Rgb a, Rgb b) {
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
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

}  // namespace
}  // namespace lp
