// The microphone on a real sound server: a tone played into the server's
// sink is captured from its monitor, and stopping the capture keeps what the
// server still held, so the recording reaches the moment of the stop.
// tests/scripts/recorder_sound_server.sh starts a private PulseAudio server
// and runs this with LP_SOUND_SERVER_TEST set; elsewhere it is skipped.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/audio/engine_mic.h"

namespace lp::test {
namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); }

// A 440 Hz tone at half of full scale, mono.
void tone(void* user, Uint8* stream, int len) {
    auto* phase = static_cast<double*>(user);
    auto* out = reinterpret_cast<float*>(stream);
    for (int i = 0; i < len / static_cast<int>(sizeof(float)); ++i) {
        out[i] = static_cast<float>(0.5 * std::sin(*phase));
        *phase += 2 * M_PI * 440 / 44100;
    }
}

TEST(MicOnASoundServer, AStopKeepsTheLastHundredMillisecondsBeforeIt) {
    if (!std::getenv("LP_SOUND_SERVER_TEST")) GTEST_SKIP() << "needs the sound server its script starts";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    double phase = 0;
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = tone;
    want.userdata = &phase;
    const SDL_AudioDeviceID out = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    ASSERT_NE(out, 0u) << SDL_GetError();
    SDL_PauseAudioDevice(out, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the tone reaches the monitor

    std::vector<float> rec;
    {
        audio::EngineMic mic(
            audio::EngineMic::Input::Card, nullptr, [](const std::string& line) { ADD_FAILURE() << line; },
            [] { return std::int64_t{0}; });
        mic.setSilenceLevel(0);
        mic.setGain(50);
        mic.setRate(44);
        mic.onSampleData("test", [&](const SampleBytes& b) {
            for (std::size_t i = 0; i < b.samples(); ++i) rec.push_back(b.sample(i));
        });
        ASSERT_TRUE(mic.found());
        // The moment the recording's first sample was heard, at the latest:
        // no sample can have been heard before it was delivered. A server
        // that was idle hands over its first samples late (up to its longest
        // latency, 2 s); from then on they come as they are heard, and the
        // capture runs a second and a half more.
        double first = HUGE_VAL;
        const auto begin = Clock::now();
        Clock::time_point firstBlock{};
        while (Clock::now() - begin < std::chrono::seconds(8)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            mic.pump();
            const auto now = Clock::now();
            if (rec.empty()) continue;
            if (firstBlock == Clock::time_point{}) firstBlock = now;
            first = std::min(first, seconds(now) - static_cast<double>(rec.size()) / 44100);
            if (now - firstBlock > std::chrono::milliseconds(1500)) break;
        }
        const double stop = seconds(Clock::now());
        const std::size_t before = rec.size();
        mic.offSampleData("test");
        ASSERT_FALSE(rec.empty());
        const double reach = first + static_cast<double>(rec.size()) / 44100;
        std::printf(
            "recorded %.3f s; the stop handed over %zu samples more; the recording reaches %+.1f ms from the stop\n",
            static_cast<double>(rec.size()) / 44100, rec.size() - before, (reach - stop) * 1000);
        EXPECT_GE(reach, stop) << "the recording ends before the stop";
    }
    // The last 100 ms are the tone, not silence put in their place.
    ASSERT_GT(rec.size(), 4410u);
    const auto tail = rec.end() - 4410;
    EXPECT_GT(*std::max_element(tail, rec.end()), 0.3f);
    SDL_CloseAudioDevice(out);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
}  // namespace lp::test
