#pragma once
// What the audio tests share: sound files written at run time into a
// temporary folder, read back through libsndfile as the reference, and a
// stage with audio track clips driven tick by tick through the engine's
// virtual device, whose mix the test keeps.

#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../temp_dir.h"
#include "platform/audio/audio_engine.h"
#include "runtime/stage.h"
#include "tests/runtime/pack_builder.h"

namespace lp::test {

// Deterministic noise in -0.5..0.5: every frame differs from its
// neighbours, so a mix that is off by one frame shows.
inline std::vector<float> noise(std::size_t samples, std::uint32_t seed) {
    std::vector<float> v(samples);
    for (auto& s : v) {
        seed = seed * 1664525u + 1013904223u;
        s = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) - 0.5f;
    }
    return v;
}

// Writes interleaved samples; format e.g. SF_FORMAT_WAV | SF_FORMAT_FLOAT.
inline void writeSound(const std::string& path, int format, int channels, const std::vector<float>& samples,
                       int rate = 44100) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC) {
        double fastest = 0;
        sf_command(f, SFC_SET_COMPRESSION_LEVEL, &fastest, sizeof fastest);
    }
    sf_writef_float(f, samples.data(), static_cast<sf_count_t>(samples.size() / static_cast<std::size_t>(channels)));
    sf_close(f);
}

// A file as libsndfile decodes it, as stereo (mono doubled).
inline std::vector<float> readStereo(const std::string& path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return {};
    std::vector<float> raw(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(f, raw.data(), info.frames);
    sf_close(f);
    std::vector<float> out;
    out.reserve(static_cast<std::size_t>(info.frames) * 2);
    for (sf_count_t i = 0; i < info.frames; ++i) {
        float l = raw[static_cast<std::size_t>(i * info.channels)];
        out.push_back(l);
        out.push_back(info.channels == 1 ? l : raw[static_cast<std::size_t>(i * info.channels + 1)]);
    }
    return out;
}

// Settings of a device that the test drives by hand: the engine reads the
// time from `now`, which the test moves.
inline AudioSettings handDriven(double& now, AudioSettings::Device device = AudioSettings::Device::External) {
    AudioSettings s;
    s.device = device;
    s.now = [&now] { return now; };
    return s;
}

// A root scene of one frame holding track clips t1, t2, ... (each stopped
// on its frame 1 until the test plays it), on a virtual device whose whole
// mix is kept in `mix` (interleaved stereo).
class Rig {
public:
    struct Track {
        std::string file;  // in the temp folder; empty: no sound entry
        int frames = 2400;
        bool stopped = true;
    };
    Rig(const TempDir& dir, double fps, const std::vector<Track>& tracks, AudioSettings settings = {}) {
        builder_.pack.dir = dir.path();
        builder_.pack.stage.fps = fps;
        auto root = builder_.root("main", 1);
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            std::string n = std::to_string(i + 1);
            auto sym = builder_.symbol("track" + n, tracks[i].frames).sound("s" + n);
            if (tracks[i].stopped) sym.stopped();
            if (!tracks[i].file.empty()) builder_.pack.sounds["s" + n] = SoundDef{"s" + n, tracks[i].file};
            builder_.pack.symbols["main"].items.push_back([&] {
                Item it;
                it.keys.push_back(Keyframe{1});
                it.name = "t" + n;
                it.symbol = "track" + n;
                return it;
            }());
        }
        (void)root;
        if (!settings.tap)
            settings.tap = [this](const float* f, std::size_t n) { mix.insert(mix.end(), f, f + 2 * n); };
        if (!settings.report) settings.report = [this](const std::string& line) { reports.push_back(line); };
        std::string error;
        engine = AudioEngine::create(builder_.pack, std::move(settings), error);
        EXPECT_TRUE(engine) << error;
        engine->attachTo(host);
        stage = std::make_unique<Stage>(builder_.pack, host);
        stage->start();
        engine->sync(*stage);
    }
    Clip& at(const std::string& path) { return stage->at(path); }
    // Runs n ticks, each followed by the engine, as the headless player does.
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            stage->tick();
            engine->afterTick(*stage);
        }
    }
    // After a command from outside a tick (a click would end the same way).
    void settle() { engine->sync(*stage); }
    std::int64_t frameAt(int tick) const { return framesAtTick(tick, builder_.pack.stage.fps); }
    std::size_t mixFrames() const { return mix.size() / 2; }

    PackBuilder builder_;
    NullHost host;
    std::unique_ptr<AudioEngine> engine;
    std::unique_ptr<Stage> stage;
    std::vector<float> mix;
    std::vector<std::string> reports;
};

}  // namespace lp::test
