// The picture: pixels of the stage as the screenshot writes them.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/images.h"
#include "platform/render/renderer.h"
#include "platform/render/stage_picture.h"
#include "runtime/pointer.h"
#include "tests/platform/pack_builder.h"
#include "tests/temp_dir.h"

namespace lp::test {
namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

std::string tempFile(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return (std::filesystem::temp_directory_path() /
            (std::string("lp_") + info->test_suite_name() + "_" + info->name() + "_" + name))
        .string();
}

// The stage through the screenshot: written as a PNG and read back.
Surface shoot(const Stage& stage, double scale = 1, const std::string& name = "shot.png") {
    std::string file = tempFile(name);
    std::string error;
    EXPECT_TRUE(writePng(stage, file, scale, &error)) << error;
    Surface s(cairo_image_surface_create_from_png(file.c_str()), cairo_surface_destroy);
    EXPECT_EQ(cairo_surface_status(s.get()), CAIRO_STATUS_SUCCESS);
    std::remove(file.c_str());
    return s;
}

int channelDiff(Colour a, Colour b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

// The premultiplied channels of a pixel.
std::array<int, 4> premultiplied(cairo_surface_t* s, int x, int y) {
    cairo_surface_flush(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(d + y * cairo_image_surface_get_stride(s) + x * 4);
    return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255),
            static_cast<int>(p >> 24)};
}

// The largest difference of two pictures in any premultiplied channel.
int maxDiff(cairo_surface_t* a, cairo_surface_t* b) {
    int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    EXPECT_EQ(w, cairo_image_surface_get_width(b));
    EXPECT_EQ(h, cairo_image_surface_get_height(b));
    int worst = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto p = premultiplied(a, x, y), q = premultiplied(b, x, y);
            for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(p[c] - q[c]));
        }
    return worst;
}

// Pixels of the box x0,y0 - x1,y1 that stand out from colour c.
int countUnlike(cairo_surface_t* s, Colour c, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += channelDiff(pixel(s, x, y), c) > 60;
    return n;
}

Colour mapped(const ColourTransform& t, Colour c) {
    return {ColourTransform::apply(c.r, t.rm, t.ro), ColourTransform::apply(c.g, t.gm, t.go),
            ColourTransform::apply(c.b, t.bm, t.bo), ColourTransform::apply(c.a, t.am, t.ao)};
}

// A stage with one text field "f" at 10,10 (box 180 x 80), on a transparent
// stage so that the field's own pixels can be read.
PackDef fieldPack(Colour text, std::optional<Colour> background) {
    return pack(
        {clip("main", {child("f", "fld", 10, 10)}), field("fld", "Hello", style(36, text, 180, 80), background)}, 200,
        100, {0, 0, 0, 0});
}

// A transform recolours what is drawn, not the finished pixels: the field
// under it looks exactly like the field drawn in the transformed colours, so
// an anti-aliased edge blends the two transformed colours and a channel the
// transform saturates never spills onto the edges.
TEST(Picture, ColourTransformsRecolourWhatIsDrawn) {
    const ColourTransform orange{0.996, 0.478, 0.082, 1, 0, 0, 0, 0};
    const ColourTransform white{10, 10, 10, 1, 0, 0, 0, 0};
    const ColourTransform red{16711680, 1, 1, 1, 0, 0, 0, 0};
    struct Case {
        const char* name;
        ColourTransform t;
        Colour text;
        std::optional<Colour> background;
        std::optional<Colour> shows;  // what the background turns into
    } cases[] = {
        {"orange", orange, {40, 40, 40, 255}, Colour{255, 255, 255, 255}, Colour{254, 122, 21, 255}},
        // 26 and more come out at 255, 25 just below; black stays black.
        {"white", white, {0, 0, 0, 255}, Colour{26, 25, 30, 255}, Colour{255, 250, 255, 255}},
        // Any red above 0 shows at 255, green and blue as they were; the
        // edges between the text and a black ground get no red of their own.
        {"red", red, {0, 90, 10, 255}, Colour{1, 77, 200, 255}, Colour{255, 77, 200, 255}},
        {"red on black", red, {255, 224, 138, 255}, Colour{0, 0, 0, 255}, Colour{0, 0, 0, 255}},
        // Glyphs alone: partly covered edge pixels keep their coverage.
        {"white edges", white, {30, 30, 30, 255}, std::nullopt, std::nullopt},
        {"red edges", red, {30, 40, 90, 255}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Running r(fieldPack(c.text, c.background));
        r.at("f").setColourTransform(c.t);
        Surface got = shoot(*r.stage, 1, "got.png");
        if (c.shows) {
            EXPECT_EQ(pixel(got.get(), 12, 88), *c.shows);
        }
        std::optional<Colour> ground;
        if (c.background) ground = mapped(c.t, *c.background);
        Running reference(fieldPack(mapped(c.t, c.text), ground));
        Surface want = shoot(*reference.stage, 1, "want.png");
        EXPECT_LE(maxDiff(got.get(), want.get()), 1);
        EXPECT_GT(countUnlike(got.get(), c.shows.value_or(Colour{0, 0, 0, 0}), 10, 10, 190, 90), 100)
            << "the text is drawn";
    }
}

// A slider's thumb has a hover look: under the pointer the picture changes
// (and is redrawn), and it comes back when the pointer leaves.
TEST(Picture, ASlidersThumbLooksDifferentUnderThePointer) {
    Running r(pack({clip("main", {child("s", "vol", 20, 20)}), slider("vol", 150, 28, 0, 1, 0.5)}));
    StagePicture picture(r.pack);
    ASSERT_TRUE(picture.update(*r.stage, 200, 100, {}));
    Surface up(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 100), cairo_surface_destroy);
    Renderer(r.pack).render(*r.stage, up.get());
    r.at("s").setButtonState(ButtonState::Over);
    EXPECT_TRUE(picture.update(*r.stage, 200, 100, {})) << "the hover look was not drawn";
    EXPECT_GT(maxDiff(picture.surface(), up.get()), 60);
    r.at("s").setButtonState(ButtonState::Up);
    ASSERT_TRUE(picture.update(*r.stage, 200, 100, {}));
    EXPECT_EQ(maxDiff(picture.surface(), up.get()), 0);
}

std::string writeImages(const TempDir& folder);

// A picture under a transform has its own pixels mapped.
TEST(Picture, ColourTransformsMapAPicturesPixels) {
    TempDir images;
    std::string dir = writeImages(images);
    Running r(pack({clip("main", {child("p", "pic", 0, 0)}), clip("pic", {image(0, 0, 20, 20, "blue.png")})}, 40, 20,
                   {0, 0, 0, 255}, dir));
    r.at("p").setColourTransform({1, 1, 0.5, 1, 200, 0, 0, 0});
    Surface got = shoot(*r.stage, 1, "got.png");
    EXPECT_EQ(pixel(got.get(), 10, 10), (Colour{200, 0, 128, 255}));
    EXPECT_EQ(pixel(got.get(), 30, 10), (Colour{0, 0, 0, 255})) << "outside the picture";
}

// The stage's background is left out under a backdrop that hides it, and
// only there.
TEST(Picture, TheBackgroundShowsWhereverTheFirstRectangleLetsItThrough) {
    const Colour blue{0, 0, 255, 255}, red{255, 0, 0, 255};
    struct Case {
        const char* name;
        Item backdrop;
        int x, y;
        Colour shows;
    } cases[] = {
        {"covers the stage", rect(0, 0, 200, 100, red), 0, 0, red},
        {"larger than the stage", rect(-10, -10, 300, 300, red), 199, 99, red},
        {"half transparent", rect(0, 0, 200, 100, {255, 0, 0, 128}), 5, 5, {128, 0, 127, 255}},
        {"rounded", rect(0, 0, 200, 100, red, 30), 0, 0, blue},
        {"smaller", rect(10, 10, 190, 90, red), 5, 5, blue},
        {"scaled short", placed(rect(0, 0, 200, 100, red), 0, 0, 0.5, 1), 150, 50, blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Running r(pack({clip("main", {c.backdrop})}, 200, 100, blue));
        Surface s = shoot(*r.stage, 1.5);
        EXPECT_LE(channelDiff(pixel(s.get(), c.x * 3 / 2, c.y * 3 / 2), c.shows), 1);
    }
}

TEST(Picture, AHiddenClipDrawsNothing) {
    Running r(pack({
        clip("main", {child("holder", "holder")}),
        clip("holder", {child("spot", "spot", 50, 25)}),
        clip("spot", {rect(0, 0, 100, 50, {255, 0, 0, 255})}),
    }));
    Surface shown = shoot(*r.stage, 1, "shown.png");
    EXPECT_EQ(pixel(shown.get(), 100, 50), (Colour{255, 0, 0, 255}));

    for (const char* hidden : {"holder/spot", "holder"}) {
        SCOPED_TRACE(hidden);
        r.at("holder").setVisible(true);
        r.at("holder/spot").setVisible(true);
        r.at(hidden).setVisible(false);
        Surface s = shoot(*r.stage, 1, "hidden.png");
        EXPECT_EQ(countUnlike(s.get(), {0, 0, 0, 255}, 0, 0, 200, 100), 0);
    }
}

TEST(Picture, AButtonShowsTheLookOfThePointerOverIt) {
    const Colour green{0, 200, 0, 255}, yellow{250, 220, 0, 255}, blue{0, 0, 230, 255};
    Running r(pack({
        clip("main", {child("btn", "btn", 50, 25)}),
        button("btn", {rect(0, 0, 100, 50, green)}, {rect(0, 0, 100, 50, yellow)}, {rect(0, 0, 100, 50, blue)}),
    }));
    Pointer ptr(*r.stage);
    struct Step {
        const char* what;
        std::function<void()> act;
        Colour shows;
    } steps[] = {
        {"at rest", [] {}, green},
        {"pointer over",
         [&] {
             ptr.move({100, 50});
         },
         yellow},
        {"pressed",
         [&] {
             ptr.press({100, 50});
         },
         blue},
        {"released",
         [&] {
             ptr.release({100, 50});
         },
         yellow},
        {"pointer gone",
         [&] {
             ptr.move({10, 10});
         },
         green},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        Surface shot = shoot(*r.stage);
        EXPECT_EQ(pixel(shot.get(), 100, 50), s.shows);
    }
}

// Writes a tiny SVG (a red square filling its view box) and a 2 x 2 blue PNG.
// Each test writes its own: ctest runs the cases side by side, and one
// rewriting a file another is reading would make both flaky.
std::string writeImages(const TempDir& folder) {
    std::filesystem::path dir = folder.path();
    std::ofstream(dir / "square.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" )"
                                      << R"(viewBox="0 0 10 10"><rect width="10" height="10" fill="#ff0000"/></svg>)";
    cairo_surface_t* png = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 2);
    cairo_t* cr = cairo_create(png);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(png, (dir / "blue.png").c_str());
    cairo_surface_destroy(png);
    return dir.string();
}

TEST(Picture, SvgArtIsDrawnSharpAtTheScaleShown) {
    TempDir images;
    std::string dir = writeImages(images);
    Running r(pack({clip("main", {image(5, 5, 10, 10, "square.svg"), image(30, 5, 20, 20, "blue.png")})}, 60, 30,
                   {0, 0, 0, 255}, dir));
    // At 4 x the square covers device pixels 20..59 exactly: an SVG drawn at
    // 1 x and enlarged would blur its edge pixels.
    Surface s = shoot(*r.stage, 4);
    const Colour red{255, 0, 0, 255}, black{0, 0, 0, 255};
    for (auto [x, y] : {std::pair{20, 20}, {59, 59}, {20, 59}, {40, 40}}) EXPECT_EQ(pixel(s.get(), x, y), red);
    for (auto [x, y] : {std::pair{19, 40}, {60, 40}, {40, 19}, {40, 60}}) EXPECT_EQ(pixel(s.get(), x, y), black);
    EXPECT_EQ(pixel(s.get(), 160, 60), (Colour{0, 0, 255, 255}));  // the PNG fills its box
}

// A picture that passed the pack's header check but does not decode: drawn
// as nothing, with one line about it however often it is drawn, and the
// rest of the stage as ever.
// A 60 x 30 stage drawn three times by one renderer, its warnings kept.
Surface renderThrice(const PackDef& pack, const Stage& stage, std::vector<std::string>& lines) {
    Renderer renderer(pack);
    renderer.setWarning([&](const std::string& line) { lines.push_back(line); });
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 60, 30), cairo_surface_destroy);
    for (int i = 0; i < 3; ++i) renderer.render(stage, s.get());
    return s;
}

TEST(Picture, APictureThatDoesNotDecodeIsLeftOutWithOneWarning) {
    TempDir images;
    std::string dir = writeImages(images);
    std::string png;
    std::ifstream(std::filesystem::path(dir) / "blue.png", std::ios::binary) >> std::noskipws >> png;
    std::ofstream(std::filesystem::path(dir) / "cut.png", std::ios::binary) << png.substr(0, 40);
    std::ofstream(std::filesystem::path(dir) / "cut.svg") << "<svg";
    // Entities that would expand to gigabytes: the XML parser stops at them.
    std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [\n<!ENTITY a \"lollollollol\">\n";
    for (char e = 'b'; e <= 'h'; ++e)
        laughs += std::string("<!ENTITY ") + e + " \"" + [&] {
            std::string ten;
            for (int i = 0; i < 10; ++i) ten += std::string("&") + static_cast<char>(e - 1) + ";";
            return ten;
        }() + "\">\n";
    laughs += "]>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><text>&h;</text></svg>\n";
    std::ofstream(std::filesystem::path(dir) / "laughs.svg") << laughs;
    for (const char* broken : {"cut.png", "cut.svg", "laughs.svg"}) {
        SCOPED_TRACE(broken);
        Running r(pack({clip("main", {image(5, 5, 10, 10, broken), image(30, 5, 20, 20, "blue.png")})}, 60, 30,
                       {0, 0, 0, 255}, dir));
        std::vector<std::string> lines;
        Surface s = renderThrice(r.pack, *r.stage, lines);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(std::string("the picture ") + broken + " does not decode as"), std::string::npos)
            << lines[0];
        EXPECT_EQ(lines[0].find('\n'), std::string::npos);
        EXPECT_EQ(pixel(s.get(), 10, 10), (Colour{0, 0, 0, 255}));
        EXPECT_EQ(pixel(s.get(), 40, 15), (Colour{0, 0, 255, 255}));
    }
}

// A text scaled past what a font can be drawn at would leave the drawing
// context broken: it is left out with one line, and what follows is drawn.
TEST(Picture, ATextTooLargeToDrawIsLeftOutWithOneWarningAndTheRestIsDrawn) {
    Item huge{};
    huge.graphic = TextGraphic{"W", style(80, {0, 0, 0, 255}, 100, 100)};
    huge = placed(std::move(huge), -100, -100, 1000, 1000);
    Running r(pack({clip("main", {huge, rect(10, 10, 20, 20, {255, 0, 0, 255})})}, 60, 30, {0, 0, 255, 255}));
    std::vector<std::string> lines;
    Surface s = renderThrice(r.pack, *r.stage, lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "a text of size 80 scaled to 80000 pixels is not drawn; text is drawn up to 32768 pixels");
    EXPECT_EQ(pixel(s.get(), 15, 15), (Colour{255, 0, 0, 255}));
}

TEST(Picture, RedrawsWhenSomethingVisibleChangedAndOnlyThen) {
    TempDir images;
    std::string dir = writeImages(images);
    Running r(pack(
        {
            clip("main", {image(0, 0, 40, 40, "square.svg"), child("tint", "tint", 50, 0)}),
            clip("tint", {child("f", "fld")}),
            field("fld", "Hello", style(30, {200, 200, 200, 255}, 140, 60), Colour{20, 20, 20, 255}),
        },
        200, 100, {0, 0, 0, 255}, dir));
    r.at("tint").setColourTransform({1, 0.5, 0.2, 1, 0, 0, 0, 0});
    StagePicture picture(r.pack);

    ASSERT_TRUE(picture.update(*r.stage, 400, 200, {}));
    auto before = picture.renderer().stats();
    EXPECT_FALSE(picture.update(*r.stage, 400, 200, {})) << "nothing changed";
    r.stage->tick();
    EXPECT_FALSE(picture.update(*r.stage, 400, 200, {})) << "a tick that moves nothing";

    // A change deep inside the transformed clip: the kept surface of the
    // clip and the field's layout must both follow, and nothing else is redone.
    r.at("tint/f").setText("World");
    ASSERT_TRUE(picture.update(*r.stage, 400, 200, {}));
    auto after = picture.renderer().stats();
    EXPECT_EQ(after.layoutsBuilt, before.layoutsBuilt + 1);
    EXPECT_EQ(after.transformedDrawn, before.transformedDrawn + 1);
    EXPECT_EQ(after.rastersMade, before.rastersMade);

    Surface fresh(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 200), cairo_surface_destroy);
    Renderer(r.pack).render(*r.stage, fresh.get());
    EXPECT_EQ(maxDiff(picture.surface(), fresh.get()), 0);

    // The caret of the field being edited is part of the picture.
    EXPECT_TRUE(picture.update(*r.stage, 400, 200, {&r.at("tint/f"), 2, 2}));
    EXPECT_FALSE(picture.update(*r.stage, 400, 200, {&r.at("tint/f"), 2, 2}));
    EXPECT_GT(maxDiff(picture.surface(), fresh.get()), 0);
}

// A tick that changes a clip's frame but not what it draws (a tween
// between two equal keyframes) keeps the picture; one that moves a shape by
// a pixel redraws it, and the picture is then the stage's as drawn afresh.
TEST(Picture, ATickIsDrawnOnlyWhenItChangesThePixels) {
    struct Case {
        const char* what;
        double x0, x1;
        bool drawn;
    };
    for (const Case& c : {Case{"equal keys", 10, 10, false}, Case{"a move", 10, 30, true}}) {
        SCOPED_TRACE(c.what);
        Item moving = rect(0, 0, 20, 20, {255, 0, 0, 255});
        moving.to = 3;
        moving.keys = {Keyframe{1, c.x0, 0}, Keyframe{3, c.x1, 0}};
        SymbolDef main = clip("main", {moving}, 3);
        main.startsStopped = false;
        Running r(pack({main}));
        StagePicture picture(r.pack);
        ASSERT_TRUE(picture.update(*r.stage, 200, 100, {}));
        std::uint64_t serial = r.stage->drawSerial();
        r.stage->tick();
        ASSERT_NE(r.stage->drawSerial(), serial) << "the frame changed, so the stage may have";
        EXPECT_EQ(picture.stale(*r.stage, 200, 100, {}), c.drawn);
        EXPECT_EQ(picture.update(*r.stage, 200, 100, {}), c.drawn);
        EXPECT_FALSE(picture.stale(*r.stage, 200, 100, {}));
        Surface fresh(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 100), cairo_surface_destroy);
        Renderer(r.pack).render(*r.stage, fresh.get());
        EXPECT_EQ(maxDiff(picture.surface(), fresh.get()), 0);
    }
}

// The rasters kept within a budget: what the last frame showed stays even
// when it alone is over the budget (else every frame would make it again);
// a picture no longer shown goes once the budget is passed.
TEST(Picture, PicturesOnScreenKeepTheirRastersOthersGoBeyondTheBudget) {
    TempDir images;
    ImageStore store(writeImages(images), 100 * 100 * 4);  // one 100 x 100 raster
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 100), cairo_surface_destroy);
    cairo_t* cr = cairo_create(s.get());
    auto frame = [&](std::initializer_list<const char*> files) {
        for (const char* f : files) store.draw(cr, f, 100, 100, 1);
        store.trim();
    };
    frame({"square.svg", "blue.png"});  // twice the budget, both on screen
    frame({"square.svg", "blue.png"});
    EXPECT_EQ(store.rastersMade(), 2u) << "a frame's own pictures were made again";
    frame({"square.svg"});  // blue.png is no longer shown: it goes
    frame({"blue.png"});
    EXPECT_EQ(store.rastersMade(), 3u);
    cairo_destroy(cr);
}

// A clip fading in: its drawing is kept while only its alpha changes, and
// every frame shows it blended by that alpha, also where it overlaps a
// sibling and where two of its own shapes overlap (the clip fades as one).
TEST(Picture, AFadingClipIsDrawnOnceAndBlendedAsOne) {
    Item fading = child("box", "box", 20, 10);
    fading.keys = {Keyframe{1, 20, 10, 1, 1, 0.25}, Keyframe{4, 20, 10, 1, 1, 1}};
    SymbolDef main = clip("main", {rect(0, 0, 60, 100, {0, 0, 255, 255}), fading}, 4);
    main.startsStopped = false;
    Running r(pack({main, clip("box", {rect(0, 0, 80, 40, {255, 0, 0, 255}), rect(40, 0, 80, 40, {255, 0, 0, 255})})},
                   200, 100, {0, 0, 0, 255}));
    StagePicture picture(r.pack);
    auto drawnBefore = picture.renderer().stats().transformedDrawn;
    for (int frame = 1; frame <= 3; ++frame) {
        ASSERT_TRUE(picture.update(*r.stage, 200, 100, {}));
        double a = 0.25 + 0.25 * (frame - 1);
        auto near = [&](Colour got, Colour want) { return channelDiff(got, want) <= 2; };
        auto blend = [&](int under, int over) { return static_cast<int>(std::lround(under * (1 - a) + over * a)); };
        // Over the blue sibling, over the background, and where the box's own
        // two shapes overlap (not twice as opaque there).
        Colour overBlue = pixel(picture.surface(), 30, 30), overBlack = pixel(picture.surface(), 130, 30),
               overlap = pixel(picture.surface(), 70, 30);
        EXPECT_TRUE(near(overBlue,
                         {static_cast<std::uint8_t>(blend(0, 255)), 0, static_cast<std::uint8_t>(blend(255, 0)), 255}))
            << "frame " << frame;
        EXPECT_TRUE(near(overBlack, {static_cast<std::uint8_t>(blend(0, 255)), 0, 0, 255})) << "frame " << frame;
        EXPECT_TRUE(near(overlap, overBlack)) << "frame " << frame;
        r.stage->tick();
    }
    EXPECT_EQ(picture.renderer().stats().transformedDrawn, drawnBefore + 1) << "the fade redrew the clip";
    EXPECT_GT(picture.renderer().stats().keptBytes, 0u);
    ASSERT_TRUE(picture.update(*r.stage, 200, 100, {}));  // fully shown: the fade has ended
    EXPECT_EQ(picture.renderer().stats().keptBytes, 0u) << "the ended fade's surface is still kept";
}

// Faded clips past the budget of kept surfaces: the surfaces kept stay
// within it, the clips past it are drawn again each frame, and the picture
// is the one a renderer without a tight budget draws.
TEST(Picture, FadedClipsPastTheBudgetAreDrawnAfreshWithTheSamePicture) {
    std::vector<Item> boxes{rect(0, 0, 200, 100, {0, 0, 255, 255})};
    for (int i = 0; i < 6; ++i) {
        Item it = child("b" + std::to_string(i), "box", 5 + 28 * i, 10 + 8 * i);
        it.keys = {Keyframe{1, 5.0 + 28 * i, 10.0 + 8 * i, 1, 1, 0.2 + 0.1 * i}};
        boxes.push_back(it);
    }
    Running r(pack({clip("main", boxes),
                    clip("box", {rect(0, 0, 40, 40, {255, 0, 0, 255}), rect(20, 20, 30, 30, {0, 255, 0, 255}, 6)})},
                   200, 100, {0, 0, 0, 255}));
    const std::size_t one = 50 * 4 * 50;  // a box's surface: 50 x 50 pixels
    Renderer tight(r.pack, 2 * one), roomy(r.pack);
    Surface a(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 100), cairo_surface_destroy);
    Surface b(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 100), cairo_surface_destroy);
    for (int frame = 0; frame < 3; ++frame) {
        auto drawn = tight.stats().transformedDrawn;
        tight.render(*r.stage, a.get());
        EXPECT_LE(tight.stats().keptBytes, 2 * one);
        EXPECT_EQ(tight.stats().transformedDrawn - drawn, frame == 0 ? 6u : 4u) << "frame " << frame;
    }
    roomy.render(*r.stage, b.get());
    EXPECT_EQ(roomy.stats().keptBytes, 6 * one);
    EXPECT_EQ(maxDiff(a.get(), b.get()), 0);
}

}  // namespace
}  // namespace lp::test
