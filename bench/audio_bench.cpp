// The audio engine's costs. Run for example:
//   lp_audio_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// BM_ThreeTracks: CPU time to make one second of the mix with three tracks
// sounding (decoding, mixing, the volume), as the headless device makes it;
// the x_realtime counter says how many times faster than it plays.
// BM_DecodeTrack: streaming decode of one 10 s track, in times real time.
// BM_FlacLimit: the same FLAC track through libFLAC alone, its samples
// thrown away: the most any FLAC reader can do on this machine.

#include <FLAC/stream_decoder.h>
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_engine.h"
#include "platform/audio/sound_file.h"
#include "runtime/stage.h"
#include "tests/runtime/pack_builder.h"
#include "tests/temp_dir.h"

namespace {

// Also sets the timelines' length in BM_ThreeTracks: 24 * 10 = 240 frames, which at 24 fps last as
// long as the sound.
constexpr int kSeconds = 10;

// One encoding to measure: the label its results carry, the file's extension, and libsndfile's
// container and sample format combined.
struct Format {
    const char* name;
    const char* ext;
    int format;
};
// The benchmarks pick entries by position: DenseRange(0, 2) covers the table and BM_FlacLimit
// takes entry 1, so a change of order or length must be carried over to them.
const Format kFormats[] = {
    {"wav16", "wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
    {"flac16", "flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
    {"vorbis", "ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
};

// Speech-like material: a wandering tone with a little noise, mono.
std::string writeTrack(const std::string& dir, const Format& f, int n) {
    std::string path = dir + "/track" + std::to_string(n) + "." + f.ext;
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = f.format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return path;
    std::vector<float> v(44100 * kSeconds);
    // The seed depends on the track's number alone, so the tracks differ in their noise but come
    // out the same on every run, which keeps results comparable.
    std::uint32_t seed = 17u + static_cast<std::uint32_t>(n);
    double phase = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // The generator relies on unsigned arithmetic wrapping at 32 bits.
        seed = seed * 1664525u + 1013904223u;
        // The phase is summed step by step, so that the pitch can wander between 120 and 240 Hz
        // without a jump in the wave.
        phase += 2 * M_PI * (180 + 60 * std::sin(static_cast<double>(i) / 9000.0)) / 44100;
        // The seed's upper 24 bits give a value from 0 to just under 1, so the noise stays within
        // 0.01 either way and the peak within 0.41, clear of clipping.
        v[i] = static_cast<float>(0.4 * std::sin(phase) + 0.02 * (static_cast<double>(seed >> 8) / (1 << 24) - 0.5));
    }
    sf_writef_float(file, v.data(), static_cast<sf_count_t>(v.size()));
    // Closing completes the file, so it has to come before a reader opens the track.
    sf_close(file);
    return path;
}

void BM_ThreeTracks(benchmark::State& state) {
    const Format& f = kFormats[state.range(0)];
    state.SetLabel(f.name);
    lp::test::TempDir dir("lp-audio-bench");
    lp::test::PackBuilder b;
    b.pack.dir = dir.path();
    b.pack.stage.fps = 24;
    auto root = b.root("main", 1);
    for (int n = 1; n <= 3; ++n) {
        std::string id = "s" + std::to_string(n);
        writeTrack(dir.path(), f, n);
        b.pack.sounds[id] = lp::SoundDef{id, "track" + std::to_string(n) + "." + f.ext};
        b.symbol("track" + std::to_string(n), 24 * kSeconds).sound(id);  // plays, and loops
        root.child("t" + std::to_string(n), "track" + std::to_string(n), 1, 1);
    }
    std::string error;
    lp::AudioSettings settings;
    settings.report = [](const std::string&) {};
    auto engine = lp::AudioEngine::create(b.pack, settings, error);
    if (!engine) {
        state.SkipWithError(error.c_str());
        return;
    }
    lp::NullHost host;
    lp::Stage stage(b.pack, host);
    stage.start();
    stage.setSoundTransform(lp::SoundTransform{0.8, 0});
    // The set-up up to here, with the writing of the tracks, lies outside the timed loop.
    engine->sync(stage);
    // The stage and the engine carry on from one iteration to the next, so the ten-second tracks
    // come round again in a longer run.
    for (auto _ : state) {
        for (int i = 0; i < 24; ++i) {  // one second of the mix
            stage.tick();
            engine->afterTick(stage);
        }
    }
    // One second of sound per iteration, multiplied by the iterations and divided by the time they
    // took: 2 ms an iteration gives 500.
    state.counters["x_realtime"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ThreeTracks)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Each iteration opens the file anew, so the cost of opening is part of the figure, as it is in
// BM_FlacLimit.
void BM_DecodeTrack(benchmark::State& state) {
    const Format& f = kFormats[state.range(0)];
    state.SetLabel(f.name);
    lp::test::TempDir dir("lp-audio-bench");
    std::string path = writeTrack(dir.path(), f, 1);
    std::vector<lp::audio::Frame> chunk(4096);
    for (auto _ : state) {
        std::string why;
        auto file = lp::audio::SoundFile::open(path, why);
        if (!file) {
            state.SkipWithError(why.c_str());
            return;
        }
        std::size_t frames = 0;
        while (std::size_t got = file->read(chunk.data(), chunk.size())) frames += got;
        // Using the total keeps the compiler from discarding the loop's result.
        benchmark::DoNotOptimize(frames);
    }
    // An iteration decodes the whole track, hence kSeconds: 20 ms an iteration gives 500.
    state.counters["x_realtime"] = benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DecodeTrack)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_FlacLimit(benchmark::State& state) {
    lp::test::TempDir dir("lp-audio-bench");
    std::string path = writeTrack(dir.path(), kFormats[1], 1);
    // Captures nothing, as it must to convert to the plain function pointer that libFLAC takes.
    auto write = [](const FLAC__StreamDecoder*, const FLAC__Frame* frame, const FLAC__int32* const buffer[],
                    void*) -> FLAC__StreamDecoderWriteStatus {
        // Touches just the last sample of the block's first channel, so that no copying or
        // conversion is counted.
        benchmark::DoNotOptimize(buffer[0][frame->header.blocksize - 1]);
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    };
    // libFLAC refuses to start without an error callback, so an empty one is given; the metadata
    // callback may be null.
    auto error = [](const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {};
    for (auto _ : state) {
        FLAC__StreamDecoder* d = FLAC__stream_decoder_new();
        // Keeps checksum work out of the limit; the setting has to be made before the decoder is
        // initialised.
        FLAC__stream_decoder_set_md5_checking(d, false);
        if (FLAC__stream_decoder_init_file(d, path.c_str(), write, nullptr, error, nullptr) !=
            FLAC__STREAM_DECODER_INIT_STATUS_OK) {
            FLAC__stream_decoder_delete(d);
            state.SkipWithError("libFLAC cannot open the track");
            return;
        }
        FLAC__stream_decoder_process_until_end_of_stream(d);
        // Deleting also finishes the decoder and closes its file, so iterations don't pile up open
        // files.
        FLAC__stream_decoder_delete(d);
    }
    state.counters["x_realtime"] = benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FlacLimit)->Unit(benchmark::kMillisecond);

}  // namespace
