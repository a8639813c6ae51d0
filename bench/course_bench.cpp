// The picture of the bundled course, as the full-screen player draws it.
//   CourseIntro:     every tick of the intro (the controls fading in) with
//                    its picture brought up to date: times 24 is the share
//                    of a core the intro's drawing takes at 24 fps
//   CourseFullFrame: the first sentence page drawn whole, caches warm
//   CourseIntroRepeats: the intro once, counting the frames drawn and those
//                    of them whose pixels equal the frame's before (each a
//                    present that shows nothing new)
// Both take the screen's height: 1080 or 2160 (4K, 3840 wide).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <variant>
#include <vector>

#include "app/sections.h"
#include "content/pack_loader.h"
#include "platform/render/renderer.h"
#include "platform/render/stage_picture.h"
#include "runtime/stage.h"

namespace {

constexpr int kFirstPage = 203;  // the root frame after the intro

const lp::PackDef* coursePack() {
    static const auto loaded = lp::loadPack(LP_BINARY_DIR "/course-pack");
    return std::get_if<lp::PackDef>(&loaded);
}

struct Course {
    explicit Course(const lp::PackDef& pack) : stage(std::make_unique<lp::Stage>(pack, host)) {
        lp::installSections(*stage);
        stage->start();
    }
    lp::NullHost host;
    std::unique_ptr<lp::Stage> stage;
};

void BM_CourseIntro(benchmark::State& state) {
    const lp::PackDef* pack = coursePack();
    if (!pack) return state.SkipWithError("the bundled course pack does not load");
    auto h = static_cast<int>(state.range(0));
    auto course = std::make_unique<Course>(*pack);
    auto picture = std::make_unique<lp::StagePicture>(*pack);
    std::int64_t drawn = 0;
    std::size_t keptPeak = 0, redrawn = 0;
    for (auto _ : state) {
        if (course->stage->root().currentFrame() >= kFirstPage) {  // the intro again
            state.PauseTiming();
            redrawn += picture->renderer().stats().transformedDrawn;
            picture = std::make_unique<lp::StagePicture>(*pack);
            course = std::make_unique<Course>(*pack);
            state.ResumeTiming();
        }
        course->stage->tick();
        drawn += picture->update(*course->stage, h * 16 / 9, h, {});
        keptPeak = std::max(keptPeak, picture->renderer().stats().keptBytes);
    }
    redrawn += picture->renderer().stats().transformedDrawn;
    state.counters["drawn"] = benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
    // The faded clips drawn afresh a tick, and the most their kept surfaces held.
    state.counters["faded_drawn"] =
        benchmark::Counter(static_cast<double>(redrawn), benchmark::Counter::kAvgIterations);
    state.counters["kept_MB"] = static_cast<double>(keptPeak) / (1 << 20);
}
BENCHMARK(BM_CourseIntro)->Arg(1080)->Arg(2160)->Unit(benchmark::kMillisecond);

void BM_CourseIntroRepeats(benchmark::State& state) {
    const lp::PackDef* pack = coursePack();
    if (!pack) return state.SkipWithError("the bundled course pack does not load");
    auto h = static_cast<int>(state.range(0));
    std::int64_t drawn = 0, repeats = 0;
    for (auto _ : state) {
        Course course(*pack);
        lp::StagePicture picture(*pack);
        std::vector<unsigned char> before;
        while (course.stage->root().currentFrame() < kFirstPage) {
            course.stage->tick();
            if (!picture.update(*course.stage, h * 16 / 9, h, {})) continue;
            ++drawn;
            const auto* data = cairo_image_surface_get_data(picture.surface());
            std::size_t bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(picture.surface())) *
                                static_cast<std::size_t>(h);
            if (before.size() == bytes && std::memcmp(before.data(), data, bytes) == 0) ++repeats;
            before.assign(data, data + bytes);
        }
    }
    state.counters["drawn"] = benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
    state.counters["repeats"] = benchmark::Counter(static_cast<double>(repeats), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CourseIntroRepeats)->Arg(1080)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CourseFullFrame(benchmark::State& state) {
    const lp::PackDef* pack = coursePack();
    if (!pack) return state.SkipWithError("the bundled course pack does not load");
    auto h = static_cast<int>(state.range(0));
    Course course(*pack);
    while (course.stage->root().currentFrame() < kFirstPage) course.stage->tick();
    lp::Renderer renderer(*pack);
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, h * 16 / 9, h);
    renderer.render(*course.stage, frame);
    for (auto _ : state) {
        renderer.render(*course.stage, frame);
        benchmark::ClobberMemory();
    }
    cairo_surface_destroy(frame);
}
BENCHMARK(BM_CourseFullFrame)->Arg(1080)->Arg(2160)->Unit(benchmark::kMillisecond);

}  // namespace
