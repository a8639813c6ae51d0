// The cost of a tick must grow with the clips that play and change, not with
// the clips that merely exist. Each tree has a one-frame scene holding groups
// of 100 clips; `playing` of those clips play a 24-frame tween (so every
// advance changes what they show), the rest stand still.

#include <benchmark/benchmark.h>

#include <string>

#include "runtime/stage.h"
#include "tests/runtime/pack_builder.h"

namespace {

using lp::test::PackBuilder;

constexpr int kGroup = 100;

// idleOneFrame: the clips that stand still are one-frame symbols, which play
// by default as static art does; otherwise they are stopped 24-frame clips.
lp::PackDef buildTree(int clips, int playing, bool idleOneFrame) {
    PackBuilder pb;
    auto scene = pb.root("scene");
    pb.symbol("anim", 24).shape(1, 24, 0, 100);
    auto idle = pb.symbol("idle", idleOneFrame ? 1 : 24).shape(1, idleOneFrame ? 1 : 24);
    if (!idleOneFrame) idle.stopped();
    int every = clips / playing;
    for (int g = 0; g * kGroup < clips; ++g) {
        std::string name = "g" + std::to_string(g);
        auto group = pb.symbol(name);
        if (!idleOneFrame) group.stopped();
        for (int i = g * kGroup; i < (g + 1) * kGroup && i < clips; ++i)
            group.child("c" + std::to_string(i), i % every == 0 ? "anim" : "idle");
        scene.child(name, name);
    }
    return std::move(pb.pack);
}

void BM_Tick(benchmark::State& state) {
    const int clips = static_cast<int>(state.range(0));
    const int playing = static_cast<int>(state.range(1));
    const lp::PackDef pack = buildTree(clips, playing, state.range(2) != 0);
    lp::NullHost host;
    lp::Stage stage(pack, host);
    stage.start();
    for (auto _ : state) {
        stage.tick();
        benchmark::DoNotOptimize(stage.drawSerial());
    }
}

BENCHMARK(BM_Tick)
    ->ArgNames({"clips", "playing", "idleOneFrame"})
    ->Args({1000, 10, 0})
    ->Args({10000, 10, 0})
    ->Args({1000, 100, 0})
    ->Args({1000, 10, 1})
    ->Args({10000, 10, 1})
    ->Args({1000, 100, 1});

}  // namespace
