// The cost of the picture on a typical 1920 x 1080 screen: a background and
// a card picture, an SVG portrait, several texts, buttons, a slider and the
// sentence text under a colour transform.
//   FullFrame:     the whole frame drawn again (something moved), caches warm
//   PageTurn:      the sentence text changes: its layout and its transformed
//                  surface are made again
//   UnchangedFrame: a frame where nothing changed, which must cost next to
//                  nothing
//   FadeFrame:     the intro's controls fading in over the screen: each
//                  frame only their alpha changes
// FullFrame and FadeFrame take the screen's height: 1080 or 2160 (4K).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/render/renderer.h"
#include "platform/render/stage_picture.h"
#include "tests/platform/pack_builder.h"

namespace {

using namespace lp::test;

// A picture file for the screen: a smooth gradient, as photographs are.
void writeGradient(const std::filesystem::path& file, int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.12, 0.16, 0.27);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.35, 0.45, 0.6);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, file.c_str());
    cairo_surface_destroy(s);
}

lp::Item text(double x, double y, const char* words, double size, lp::Colour c, double w, double h) {
    lp::Item it{};
    it.graphic = lp::TextGraphic{words, style(size, c, w, h)};
    return placed(std::move(it), x, y);
}

lp::PackDef typicalScreen(bool fading = false) {
    auto dir = std::filesystem::temp_directory_path() / "lp_render_bench";
    std::filesystem::create_directories(dir);
    writeGradient(dir / "background.png", 1920, 1080);
    writeGradient(dir / "card.png", 640, 400);
    const std::string portrait = LP_SOURCE_DIR "/course/art/portraits/l1man1.svg";
    const lp::Colour cream{246, 241, 231, 255}, gold{255, 201, 74, 255}, navy{30, 42, 68, 255};

    std::vector<lp::Item> items = {
        image(0, 0, 1920, 1080, "background.png"),
        image(120, 160, 420, 420, portrait),
        text(600, 50, "Lesson 3: At the station", 64, cream, 1200, 90),
        text(1180, 540, "train  ticket  platform  timetable", 32, cream, 640, 50),
        text(1180, 600, "Where does the train to Leeds leave from?", 28, cream, 640, 90),
        child("txtcon", "sentence", 600, 640),
        child("volumeslider", "volume", 1500, 1000),
    };
    const char* labels[] = {"Play", "Pause", "Stop", "Back", "Next"};
    std::vector<lp::Item> controls;
    for (int i = 0; i < 5; ++i)
        controls.push_back(child(std::string("b") + labels[i], std::string("btn") + labels[i], 120 + i * 200, 980));
    controls.push_back(image(1180, 120, 640, 400, "card.png"));
    int frames = 1;
    if (fading) {
        // The controls and the card fade in over a second, as in the intro.
        lp::Item fade = child("controls", "controls");
        fade.keys = {lp::Keyframe{1, 0, 0, 1, 1, 0.02}, lp::Keyframe{24, 0, 0, 1, 1, 1}};
        items.push_back(fade);
        frames = 24;
    } else {
        items.insert(items.end(), controls.begin(), controls.end());
    }
    lp::SymbolDef main = clip("main", items, frames);
    main.startsStopped = !fading;
    std::vector<lp::SymbolDef> symbols = {
        main,
        clip("controls", controls),
        clip("sentence", {child("line", "line")}),
        field("line", "Excuse me, which platform does the next train to Leeds leave from, please?",
              style(48, gold, 1300, 200)),
        slider("volume", 300, 24, 0, 1, 0.8),
    };
    for (const char* l : labels)
        symbols.push_back(button(std::string("btn") + l,
                                 {rect(0, 0, 180, 64, navy, 12), text(0, 12, l, 32, cream, 180, 50)},
                                 {rect(0, 0, 180, 64, gold, 12), text(0, 12, l, 32, navy, 180, 50)}));
    return pack(std::move(symbols), 1920, 1080, navy, dir.string());
}

struct Screen {
    explicit Screen(bool fading = false) : running(typicalScreen(fading)) {
        running.at("txtcon").setColourTransform({0.996, 0.478, 0.082, 1, 0, 0, 0, 0});
    }
    Running running;
};

void BM_FullFrame(benchmark::State& state) {
    Screen screen;
    lp::Renderer renderer(screen.running.pack);
    auto h = static_cast<int>(state.range(0));
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, h * 16 / 9, h);
    renderer.render(*screen.running.stage, frame);  // the first frame fills the caches
    for (auto _ : state) {
        renderer.render(*screen.running.stage, frame);
        benchmark::ClobberMemory();
    }
    cairo_surface_destroy(frame);
}
BENCHMARK(BM_FullFrame)->Arg(1080)->Arg(2160)->Unit(benchmark::kMillisecond);

void BM_FadeFrame(benchmark::State& state) {
    Screen screen(true);
    lp::StagePicture picture(screen.running.pack);
    auto h = static_cast<int>(state.range(0));
    picture.update(*screen.running.stage, h * 16 / 9, h, {});
    auto drawn = picture.renderer().stats().transformedDrawn;
    for (auto _ : state) {
        screen.running.stage->tick();  // the fade's next step (it loops)
        benchmark::DoNotOptimize(picture.update(*screen.running.stage, h * 16 / 9, h, {}));
    }
    // The faded clips drawn afresh a step (the rest only painted).
    state.counters["faded_drawn"] = benchmark::Counter(
        static_cast<double>(picture.renderer().stats().transformedDrawn - drawn), benchmark::Counter::kAvgIterations);
    state.counters["kept_MB"] = static_cast<double>(picture.renderer().stats().keptBytes) / (1 << 20);
}
BENCHMARK(BM_FadeFrame)->Arg(1080)->Arg(2160)->Unit(benchmark::kMillisecond);

void BM_PageTurn(benchmark::State& state) {
    Screen screen;
    lp::StagePicture picture(screen.running.pack);
    lp::Clip& line = screen.running.at("txtcon/line");
    const std::string pages[] = {"Excuse me, which platform does the next train to Leeds leave from, please?",
                                 "It leaves from platform four in ten minutes. You need to hurry."};
    picture.update(*screen.running.stage, 1920, 1080, {});
    int n = 0;
    for (auto _ : state) {
        line.setText(pages[++n % 2]);
        benchmark::DoNotOptimize(picture.update(*screen.running.stage, 1920, 1080, {}));
    }
}
BENCHMARK(BM_PageTurn)->Unit(benchmark::kMillisecond);

void BM_UnchangedFrame(benchmark::State& state) {
    Screen screen;
    lp::StagePicture picture(screen.running.pack);
    picture.update(*screen.running.stage, 1920, 1080, {});
    int redraws = 0;
    for (auto _ : state) {
        screen.running.stage->tick();  // a tick on a screen standing still
        redraws += picture.update(*screen.running.stage, 1920, 1080, {});
    }
    state.counters["redraws"] = redraws;  // must stay 0
}
BENCHMARK(BM_UnchangedFrame);

}  // namespace
