// The recorder's hand-over and its memory. Run for example:
//   lp_recorder_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// BM_HandOver: stopping a ten-minute capture (the bound): the one copy of
// 105.8 MB into the recording; BM_Memcpy is one plain copy of as many bytes
// for comparison. The counters give the capture buffer's memory at the bound
// (never above it) and the recording's (exactly its length: one allocation).

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "recorder/recorder.h"
#include "recorder/recorder_table.h"
#include "runtime/host.h"
#include "runtime/stage.h"
#include "tests/recorder/fake_audio.h"
#include "tests/runtime/pack_builder.h"

namespace {

void BM_HandOver(benchmark::State& state) {
    lp::test::PackBuilder b;
    b.root("main", 1);
    lp::test::FakeOutput out;
    lp::test::FakeMic mic;
    lp::NullHost host;
    host.attachAudio(&out, &mic);
    lp::Stage stage(b.pack, host);
    stage.start();
    auto rec = std::make_shared<lp::recorder::Recorder>(stage, lp::recorder::kMaxCaptureBytes);
    rec->open();
    const std::vector<float> block(lp::recorder::kCaptureRate * 10, 0.25f);
    std::size_t atBound = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rec->onRecord();
        while (mic.capturing() && rec->soundBytes().length() + block.size() * 4 < lp::recorder::kMaxCaptureBytes)
            mic.deliver(block);
        atBound = rec->soundBytes().capacity();
        state.ResumeTiming();
        rec->onRecord();  // the hand-over
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rec->soundO().length()));
    state.counters["capture_MB_at_stop"] = static_cast<double>(atBound) / 1e6;
    state.counters["recording_MB"] = static_cast<double>(rec->soundO().capacity()) / 1e6;
    state.counters["bound_MB"] = static_cast<double>(lp::recorder::kMaxCaptureBytes) / 1e6;
}
BENCHMARK(BM_HandOver)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Memcpy(benchmark::State& state) {
    std::vector<std::byte> from(lp::recorder::kMaxCaptureBytes, std::byte{1});
    for (auto _ : state) {
        std::unique_ptr<std::byte[]> to(new std::byte[from.size()]);
        std::memcpy(to.get(), from.data(), from.size());
        benchmark::DoNotOptimize(to.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * from.size()));
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
