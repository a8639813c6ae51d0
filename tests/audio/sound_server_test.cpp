// The engine on a real sound server (tests/scripts/audio_server.sh starts a
// private PulseAudio and names its process in LP_SERVER_PID, and the case
// in LP_SERVER_CASE). Whatever the server does (stops answering, is
// killed, comes back), the engine closes its card in order: the card's
// thread never runs into the engine once it is gone. Under the address
// sanitizer, a callback into freed memory ends the test. Without the
// variables these tests are skipped.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <thread>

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

}  // namespace
}  // namespace lp::test
