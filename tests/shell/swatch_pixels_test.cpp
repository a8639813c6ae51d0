// The colour swatches recolour the sentence text, checked on the pixels of
// the real course's screenshots taken by the headless player.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>

namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
    bool operator<(const Rgb& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
};

// The colour that covers most of a region's pixels apart from the panel
// behind the text: the solid fill of the sentence's letters.
Rgb textColour(const fs::path& png, Rgb panel) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << png;
    std::map<Rgb, int> counts;
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    // The sentence panel of the main screen.
    for (int y = 670; y < 900; ++y)
        for (int x = 430; x < 1840; ++x) {
            std::uint32_t px;
            std::memcpy(&px, data + y * stride + x * 4, 4);
            Rgb c{int(px >> 16 & 255), int(px >> 8 & 255), int(px & 255)};
            if (std::abs(c.r - panel.r) + std::abs(c.g - panel.g) + std::abs(c.b - panel.b) > 6) ++counts[c];
        }
    cairo_surface_destroy(s);
    Rgb best{-1, -1, -1};
    int most = 0;
    for (auto& [c, n] : counts)
        if (n > most) most = n, best = c;
    return best;
}

TEST(Swatches, RecolourTheSentenceText) {
    fs::path dir = fs::temp_directory_path() / ("lp-swatches-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "script.txt") << "until / frame 203\n"
                                         "screenshot "
                                      << (dir / "plain.png")
                                      << "\n"
                                         "click color\n"
                                         "click orangecolor\n"
                                         "screenshot "
                                      << (dir / "orange.png")
                                      << "\n"
                                         "click witecolor\n"
                                         "screenshot "
                                      << (dir / "white.png")
                                      << "\n"
                                         "click bluecolor\n"
                                         "screenshot "
                                      << (dir / "blue.png") << "\n";
    std::string cmd = std::string(LP_BINARY_DIR) + "/lessonplayer --headless --script " +
                      (dir / "script.txt").string() + " > " + (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "out.txt").rdbuf();

    const Rgb panel{0x2D, 0x3E, 0x63};
    Rgb plain = textColour(dir / "plain.png", panel);
    auto channel = [](int v, double m) { return std::clamp(int(std::lround(v * m)), 0, 255); };
    struct Case {
        const char* shot;
        Rgb want;
    } cases[] = {
        {"orange.png", {channel(plain.r, 0.996), channel(plain.g, 0.478), channel(plain.b, 0.082)}},
        {"white.png", {255, 255, 255}},                           // every channel of 26 or more shows 255
        {"blue.png", {plain.r > 0 ? 255 : 0, plain.g, plain.b}},  // only red goes to full
    };
    for (const Case& c : cases) {
        Rgb got = textColour(dir / c.shot, panel);
        EXPECT_NEAR(got.r, c.want.r, 1) << c.shot;
        EXPECT_NEAR(got.g, c.want.g, 1) << c.shot;
        EXPECT_NEAR(got.b, c.want.b, 1) << c.shot;
    }
    fs::remove_all(dir);
}

}  // namespace
