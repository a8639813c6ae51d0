// Loading packs whose size is all in their counts: the time follows the file
// (the JSON read, the nesting walk), not the square of a count or the frames
// a timeline declares. Each pack is a copy of the small fixture with one file
// of generated symbols.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "content/pack_loader.h"
#include "tests/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The fixture with `symbols` added to its lesson.json.
class GeneratedPack {
public:
    explicit GeneratedPack(const json& symbols) : tmp_("lp-bench") {
        fs::copy(fs::path(LP_FIXTURES) / "mini", tmp_.path(), fs::copy_options::recursive);
        fs::path lesson = fs::path(tmp_.path()) / "lesson.json";
        json j = json::parse(std::ifstream(lesson));
        j["symbols"].update(symbols);
        std::ofstream(lesson) << j.dump();
    }
    std::string dir() const { return tmp_.path(); }

private:
    lp::test::TempDir tmp_;
};

void load(benchmark::State& state, const GeneratedPack& pack, bool loads) {
    for (auto _ : state) {
        auto r = lp::loadPack(pack.dir());
        if (std::holds_alternative<lp::PackDef>(r) != loads) state.SkipWithError("unexpected outcome");
        benchmark::DoNotOptimize(r);
    }
}

// n empty symbols in one file.
void BM_ManySymbols(benchmark::State& state) {
    json s = json::object();
    for (int i = 0; i < state.range(0); ++i) s["z" + std::to_string(i)] = json::object();
    load(state, GeneratedPack(s), true);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ManySymbols)->RangeMultiplier(4)->Range(500, 8000)->Complexity()->Unit(benchmark::kMillisecond);

// 1,000 timelines of 100,000 empty frames: a 30 KB file.
void BM_LongEmptyTimelines(benchmark::State& state) {
    json s = json::object();
    for (int i = 0; i < 1000; ++i) s["long" + std::to_string(i)] = {{"frames", 100000}};
    load(state, GeneratedPack(s), true);
}
BENCHMARK(BM_LongEmptyTimelines)->Unit(benchmark::kMillisecond);

// A chain of n symbols each holding the next; past 100 levels it is refused.
void BM_NestingChain(benchmark::State& state) {
    json s = json::object();
    for (int i = 0; i < state.range(0); ++i)
        s["n" + std::to_string(i)] = i + 1 < state.range(0)
                                         ? json{{"items", {{{"child", "c"}, {"symbol", "n" + std::to_string(i + 1)}}}}}
                                         : json::object();
    load(state, GeneratedPack(s), state.range(0) <= 100);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NestingChain)->RangeMultiplier(4)->Range(64, 8192)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
