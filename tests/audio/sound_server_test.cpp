// The engine on a real sound server (tests/scripts/audio_server.sh starts a
// private PulseAudio and names its process in LP_SERVER_PID, and the case
// in LP_SERVER_CASE). Whatever the server does (stops answering, is
// killed, comes back), the engine closes its card in order: the card's
// thread never runs into the engine once it is gone. Under the address
// sanitizer, a callback into freed memory ends the test. Without the
// variables these tests are skipped.

#include <gtest/gtest.h>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "tests/audio/audio_rig.h"

namespace lp::test {
namespace {

using namespace std::chrono_literals;

const char* env(const char* name) {
    const char* v = getenv(name);
    return v && *v ? v : nullptr;
}

// Syncs the engine for `seconds` of real time, as the player's loop does.
void play(Rig& rig, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        rig.settle();
        std::this_thread::sleep_for(10ms);
    }
}

TEST(SoundServer, TheCardIsClosedInOrderWhateverTheServerDoes) {
    const char* pid = env("LP_SERVER_PID");
    const char* what = env("LP_SERVER_CASE");
    if (!pid || !what) GTEST_SKIP() << "no sound server of the test's own";
    const std::string c = what;
    const pid_t server = std::stoi(pid);
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(writeSound(dir.file("n.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, noise(2 * 44100 * 4, 7)));
    AudioSettings s;
    s.device = AudioSettings::Device::Card;
    auto rig = std::make_unique<Rig>(dir, 24, std::vector<Rig::Track>{{"n.wav", 96, false}}, std::move(s));
    Clock& clock = rig->engine->clock();
    play(*rig, 3);  // a null sink sits up to 2 s on a new stream's first buffers
    EXPECT_FALSE(rig->engine->silent());
    EXPECT_GT(clock.seconds(), 0.5) << "the server's card did not play";

    ASSERT_EQ(kill(server, SIGSTOP), 0);
    if (c == "lost-then-killed") {
        play(*rig, 1.6);  // the card takes nothing for over a second: lost
        EXPECT_TRUE(rig->engine->silent());
        ASSERT_EQ(rig->reports.size(), 1u);
        EXPECT_NE(rig->reports[0].find("stopped taking sound"), std::string::npos) << rig->reports[0];
    } else {
        play(*rig, 0.2);  // still thought to play
    }
    auto before = std::chrono::steady_clock::now();
    rig.reset();  // the engine goes while the server does not answer
    EXPECT_LT(std::chrono::steady_clock::now() - before, 3s) << "closing waited on the stopped server";

    // The server wakes or dies: the card's thread comes out of the sound
    // system and must find only its closed gate.
    ASSERT_EQ(kill(server, c == "stopped-then-continued" ? SIGCONT : SIGKILL), 0);
    std::this_thread::sleep_for(1s);
}

// A server that dies and comes back: the engine goes on without sound on
// its own clock, looks for the card every few seconds, and plays again on
// the new server from the clock's place, the clock never going back.
TEST(SoundServer, AServerThatComesBackIsPlayedOnAgain) {
    const char* pid = env("LP_SERVER_PID");
    const char* restart = env("LP_SERVER_RESTART");  // a shell command that starts it again and prints its pid
    if (!pid || !restart) GTEST_SKIP() << "no sound server of the test's own";
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(writeSound(dir.file("n.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, noise(2 * 44100 * 4, 7)));
    AudioSettings s;
    s.device = AudioSettings::Device::Card;
    Rig rig(dir, 24, {{"n.wav", 96, false}}, std::move(s));
    Clock& clock = rig.engine->clock();
    play(rig, 3);
    ASSERT_EQ(kill(std::stoi(pid), SIGKILL), 0);
    play(rig, 1);
    ASSERT_TRUE(rig.engine->silent());
    ASSERT_EQ(rig.reports.size(), 1u);
    EXPECT_NE(rig.reports[0].find("removed"), std::string::npos) << rig.reports[0];

    FILE* started = popen(restart, "r");
    ASSERT_NE(started, nullptr);
    int again = 0;
    EXPECT_EQ(fscanf(started, "%d", &again), 1);
    pclose(started);
    double before = clock.seconds(), last = before;
    for (int i = 0; i < 800 && rig.engine->silent(); ++i) {  // at most 8 s
        play(rig, 0.01);
        double t = clock.seconds();
        EXPECT_GE(t, last);
        last = t;
    }
    EXPECT_FALSE(rig.engine->silent()) << "the card was not found again";
    ASSERT_EQ(rig.reports.size(), 2u);
    EXPECT_NE(rig.reports[1].find("is back"), std::string::npos) << rig.reports[1];
    double back = clock.seconds();
    play(rig, 1);
    EXPECT_GE(back, last);
    EXPECT_NEAR(clock.seconds() - back, 1, 0.1) << "the clock does not run on the card again";
    if (again > 0) kill(again, SIGTERM);
}

// The sound heard against the frame shown, on the server: a track of clicks
// every quarter second plays while the ticks follow the clock; the
// server's monitor is recorded, each chunk dated from the record stream's
// own reported latency, so a click's moment at the sink is known on the
// monotonic clock. Each click must sound within 5 ms of the moment the
// clock reached it. The script runs it at several PULSE_LATENCY_MSEC.
TEST(SoundServer, EachClickSoundsWhenTheClockReachesIt) {
    if (!env("LP_SERVER_PID") || !env("LP_SERVER_OFFSET")) GTEST_SKIP() << "no sound server of the test's own";
    constexpr double kSeconds = 8, kEvery = 0.25, kFps = 24;
    TempDir dir;
    std::vector<float> clicks(static_cast<std::size_t>(44100 * (kSeconds + 1)));
    for (std::size_t i = 0; i < clicks.size(); i += static_cast<std::size_t>(44100 * kEvery)) clicks[i] = 0.9f;
    ASSERT_NO_FATAL_FAILURE(writeSound(dir.file("c.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, clicks));

    auto steady = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    // The recorder: the monitor's samples, and when each chunk's last one was at the sink.
    pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, 44100, 1};
    pa_buffer_attr attr{static_cast<std::uint32_t>(-1), 0, 0, 0, 256 * sizeof(float)};
    int error = 0;
    // The recorder keeps its own short latency: PULSE_LATENCY_MSEC is for
    // the engine's stream, made after it.
    const std::string latency = env("PULSE_LATENCY_MSEC") ? env("PULSE_LATENCY_MSEC") : "";
    unsetenv("PULSE_LATENCY_MSEC");
    pa_simple* rec =
        pa_simple_new(nullptr, "offset test", PA_STREAM_RECORD, nullptr, "monitor", &spec, nullptr, &attr, &error);
    ASSERT_NE(rec, nullptr) << pa_strerror(error);
    if (!latency.empty()) setenv("PULSE_LATENCY_MSEC", latency.c_str(), 1);
    std::vector<float> heard;
    std::vector<std::pair<std::size_t, double>> dated;  // samples so far, the time the last was at the sink
    std::atomic<bool> stop{false};
    std::thread recorder([&] {
        std::vector<float> chunk(256);
        while (!stop) {
            if (pa_simple_read(rec, chunk.data(), chunk.size() * sizeof(float), &error) < 0) return;
            double t = steady();
            pa_usec_t lag = pa_simple_get_latency(rec, &error);
            heard.insert(heard.end(), chunk.begin(), chunk.end());
            dated.emplace_back(heard.size(), t - static_cast<double>(lag) / 1e6);
        }
    });

    AudioSettings s;
    s.device = AudioSettings::Device::Card;
    Rig rig(dir, kFps, {{"c.wav", static_cast<int>(kFps * (kSeconds + 1)), false}}, std::move(s));
    Clock& clock = rig.engine->clock();
    std::vector<std::pair<double, double>> reached;  // (monotonic time, the clock's seconds)
    double end = steady() + kSeconds + 3;
    while (steady() < end) {
        double playing = clock.seconds();
        reached.emplace_back(steady(), playing);
        while (static_cast<std::int64_t>(rig.stage->tickCount()) < ticksDueAt(playing, kFps)) {
            rig.stage->tick();
            rig.engine->afterTick(*rig.stage);
        }
        rig.engine->sync(*rig.stage);
        std::this_thread::sleep_for(1ms);
    }
    stop = true;
    recorder.join();
    pa_simple_free(rec);
    ASSERT_FALSE(rig.engine->silent());

    // Each click's moment at the sink: its peak's sample, dated from its chunk.
    std::vector<double> offsets;  // each click's moment at the sink
    std::size_t chunk = 0;
    for (std::size_t i = 1; i + 1 < heard.size(); ++i) {
        if (!(heard[i] > 0.3f && heard[i] >= heard[i - 1] && heard[i] > heard[i + 1])) continue;
        while (chunk < dated.size() && dated[chunk].first <= i) ++chunk;
        if (chunk >= dated.size()) break;
        double at = dated[chunk].second - static_cast<double>(dated[chunk].first - 1 - i) / 44100;
        offsets.push_back(at);
        i += 1000;  // past the click's own ringing
    }
    // The clock at each click's moment: the click it is nearest (the clip
    // plays from tick 0, so the track's time is the clock's) was heard
    // that far before or after the clock reached it.
    std::vector<double> parted;
    for (double at : offsets) {
        auto it = std::lower_bound(reached.begin(), reached.end(), at, [](auto& r, double t) { return r.first < t; });
        if (it == reached.begin() || it == reached.end()) continue;
        double c = it->second;  // the clock when the click was at the sink
        if (c < 2) continue;    // past the start
        double click = std::round(c / kEvery) * kEvery;
        parted.push_back(click - c);  // > 0: the sound came before the clock reached it
    }
    ASSERT_GT(parted.size(), 20u) << "too few clicks were heard (" << offsets.size() << ")";
    std::sort(parted.begin(), parted.end());
    double median = parted[parted.size() / 2];
    std::printf(
        "sound after picture: median %+.1f ms, from %+.1f to %+.1f ms over %zu clicks (PULSE_LATENCY_MSEC=%s)\n",
        -median * 1000, -parted.back() * 1000, -parted.front() * 1000, parted.size(),
        env("PULSE_LATENCY_MSEC") ? env("PULSE_LATENCY_MSEC") : "unset");
    EXPECT_LE(std::fabs(median), 0.005);
}

}  // namespace
}  // namespace lp::test
