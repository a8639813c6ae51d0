// The headless player's microphone on any file: the input (after its first
// byte, which picks the capture rate) is the sound file the microphone
// reads. A capture runs for two seconds of the mix, longer than most of
// the files, in the blocks the recorder takes. fuzz/run.sh runs it; by hand:
//   build/fuzz/fuzz_mic -max_total_time=60 CORPUS (seeds: a sound file after
//   one byte, such as tests/fixtures/sounds/tone.flac). fuzz/cases/mic/
//   keeps its findings: run the target on each file to replay it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/scratch_pack.h"
#include "platform/audio/engine_mic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static lp::fuzz::ScratchPack scratch;
    if (size < 1) return 0;
    constexpr int kRates[] = {5, 8, 11, 22, 44};
    int khz = kRates[data[0] % 5];
    scratch.write("mic.sound", std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    std::string error;
    auto file = lp::audio::SoundFile::open((scratch.dir() / "mic.sound").string(), error);
    if (!file) return 0;
    std::int64_t mixed = 0;
    lp::audio::EngineMic mic(
        lp::audio::EngineMic::Input::File, std::move(file), [](const std::string&) {}, [&] { return mixed; });
    mic.setRate(khz);
    std::size_t heard = 0;
    mic.onSampleData("fuzz", [&](const lp::SampleBytes& block) { heard += block.samples(); });
    for (int tick = 0; tick < 48; ++tick) {
        std::int64_t next = mixed + 44100 / 24;
        mic.produce(mixed, next);
        mixed = next;
        mic.pump();
    }
    mic.offSampleData("fuzz");
    // No more samples than the time the mix took, give or take a block.
    auto due = static_cast<std::size_t>(mixed * lp::micRateHz(khz) / 44100);
    if (heard > due + 8192) {
        std::fprintf(stderr, "%zu samples handed over for %zu due\n", heard, due);
        std::abort();
    }
    return 0;
}
