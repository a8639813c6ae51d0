// The real device path end to end, under SDL's disk audio driver: the card
// writes the mix to a raw file and the microphone reads one. A player loop
// on the engine's clock plays a track and captures at the same time.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "tests/audio/audio_rig.h"

namespace lp::test {
namespace {

std::vector<float> readRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> v(bytes.size() / sizeof(float));
    std::memcpy(v.data(), bytes.data(), v.size() * sizeof(float));
    return v;
}

TEST(DiskDevice, TheCardPlaysTheTrackAndTheMicrophoneTakesTheInput) {
    TempDir dir;
    auto input = noise(44100, 31);  // one second, mono
    {
        std::ofstream raw(dir.file("in.raw"), std::ios::binary);
        raw.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size() * 4));
    }
    writeSound(dir.file("a.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, noise(44100, 32));  // half a second
    auto track = readStereo(dir.file("a.wav"));

    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", dir.file("out.raw").c_str(), 1);
    setenv("SDL_DISKAUDIOFILEIN", dir.file("in.raw").c_str(), 1);
    std::vector<float> captured;
    std::vector<std::string> reports;
    {
        AudioSettings s;
        s.device = AudioSettings::Device::Card;
        Rig rig(dir, 24, {{"a.wav", 48, false}}, std::move(s));  // two seconds, playing from frame 1
        ASSERT_FALSE(rig.engine->silent()) << (rig.reports.empty() ? "" : rig.reports[0]);
        Microphone& mic = rig.host.microphone();
        mic.setRate(44);
        mic.setSilenceLevel(0);
        mic.onSampleData("rec", [&](const SampleBytes& b) {
            for (std::size_t i = 0; i < b.samples(); ++i) captured.push_back(b.sample(i));
        });
        // A windowed player's loop, on the clock counted from the card.
        Clock& clock = rig.engine->clock();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (clock.seconds() < 1.2 && std::chrono::steady_clock::now() < deadline) {
            while (static_cast<std::int64_t>(rig.stage->tickCount()) < ticksDueAt(clock.seconds(), 24)) {
                rig.stage->tick();
                rig.engine->afterTick(*rig.stage);
            }
            rig.settle();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_GE(clock.seconds(), 1.2) << "the card's clock did not run";
        EXPECT_GE(rig.stage->tickCount(), 28u);
        mic.offSampleData("rec");
        reports = rig.reports;
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIOFILEIN");
    EXPECT_TRUE(reports.empty()) << reports[0];

    // The microphone: the input from its start, in order, up to the stop.
    ASSERT_GE(captured.size(), 10u * kMicBlockSamples);
    std::size_t shared = std::min(captured.size(), input.size());
    EXPECT_TRUE(std::equal(captured.begin(), captured.begin() + static_cast<std::ptrdiff_t>(shared), input.begin()));
    EXPECT_TRUE(std::all_of(captured.begin() + static_cast<std::ptrdiff_t>(shared), captured.end(), [](float v) {
        return v == 0;
    })) << "after its input the disk microphone hears silence";

    // The card: the track's frames one after another, from where the card
    // stood when the track began (a few buffers in), to the track's end.
    auto out = readRaw(dir.file("out.raw"));
    std::size_t first = 0;
    while (first + 1 < out.size() && out[first] == 0 && out[first + 1] == 0) first += 2;
    ASSERT_LT(first + 1, out.size()) << "the card wrote only silence";
    std::size_t from = 0;
    while (from + 1 < track.size() && (track[from] != out[first] || track[from + 1] != out[first + 1])) from += 2;
    ASSERT_LT(from, track.size()) << "the card wrote what the track does not hold";
    EXPECT_LT(from / 2, 13230u) << "the track began more than 0.3 s late";
    std::size_t n = track.size() - from;
    ASSERT_GE(out.size() - first, n);
    EXPECT_TRUE(std::equal(track.begin() + static_cast<std::ptrdiff_t>(from), track.end(),
                           out.begin() + static_cast<std::ptrdiff_t>(first)));
}

}  // namespace
}  // namespace lp::test
