// The picture and the sound agree whatever the card's buffer: a simulated
// card takes buffers of some size and keeps a queue of some depth, stated
// or not; at every display refresh the frame shown (with the time since its
// tick) must stand for the sample the card sounds at that moment.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "tests/audio/audio_rig.h"
#include "tests/audio/counting_sound.h"

namespace lp::test {
namespace {

struct Card {
    int takes;   // frames per buffer it takes
    int stated;  // the buffer the engine is told about
    int queue;   // buffers it holds before the one it plays: its real latency
    // The queue is full of silence when it starts (a sound server written
    // to before the clock began), and the card reports it, as a pulse
    // server does; else it starts empty and says nothing.
    bool fullAtStart = false;
};

class Latency : public testing::TestWithParam<Card> {};

TEST_P(Latency, TheSampleHeardIsTheFrameShownWithinFiveMilliseconds) {
    const Card card = GetParam();
    constexpr double kFps = 24;
    constexpr double kSeconds = 12;
    constexpr double kJumpAt = 6;  // a jump mid-run starts a new voice
    TempDir dir;
    ASSERT_TRUE(
        writeCountingSound(dir.file("count.wav"), static_cast<std::int64_t>(44100 * (kSeconds + 2)), SF_FORMAT_WAV));

    double now = 0;
    AudioSettings s = handDriven(now);
    s.bufferFrames = card.stated;
    Rig rig(dir, kFps, {{"count.wav", static_cast<int>(kFps * (kSeconds + 2)), false}}, std::move(s));
    Clock& clock = rig.engine->clock();

    // Buffer k (mix frames [k, k + 1) * takes) is taken at (k - queue) *
    // takes / 44100 and heard from k * takes / 44100; a card full at its
    // start takes it at k * takes / 44100 and sounds it a queue later.
    const int b = card.takes;
    const std::int64_t ahead = card.fullAtStart ? static_cast<std::int64_t>(card.queue) * b : 0;
    const int lead = card.fullAtStart ? 0 : card.queue;
    std::int64_t taken = 0;
    std::deque<std::pair<std::int64_t, std::vector<float>>> recent;
    std::vector<float> buffer(static_cast<std::size_t>(2 * b));
    bool jumped = false;
    double worst = 0;
    int checks = 0, checksAfterJump = 0;
    for (int display = 1; display <= static_cast<int>(kSeconds * 60); ++display) {
        double t = display / 60.0;
        while (static_cast<double>(taken - lead) * b / 44100 <= t) {
            now = std::max(0.0, static_cast<double>(taken - lead) * b / 44100);
            rig.engine->serviceDecoder();
            std::int64_t start = rig.engine->mixPosition();
            rig.engine->deviceCallback(buffer.data(), static_cast<std::size_t>(b), card.fullAtStart ? ahead : -1);
            recent.emplace_back(start, buffer);
            if (recent.size() > static_cast<std::size_t>(card.queue + 4)) recent.pop_front();
            ++taken;
        }
        now = t;
        double playing = clock.seconds();
        while (static_cast<std::int64_t>(rig.stage->tickCount()) < ticksDueAt(playing, kFps)) {
            rig.stage->tick();
            rig.engine->afterTick(*rig.stage);
        }
        if (!jumped && t >= kJumpAt) {
            rig.at("t1").playFrom(1);
            jumped = true;
        }
        rig.engine->sync(*rig.stage);
        // What was mixed before the jump is still heard for up to the card's
        // latency and a tick: the old voice was already in the card.
        if (jumped && t < kJumpAt + 0.5) continue;

        auto heard = static_cast<std::int64_t>(std::floor(t * 44100)) - ahead;
        for (auto& [start, samples] : recent) {
            if (heard < start || heard >= start + b) continue;
            auto i = static_cast<std::size_t>(2 * (heard - start));
            if (samples[i] == 0 && samples[i + 1] == 0) continue;  // not begun yet
            double sound = static_cast<double>(countedFrame(samples[i], samples[i + 1])) / 44100;
            auto tick = static_cast<std::int64_t>(rig.stage->tickCount());
            double shown = (rig.at("t1").currentFrame() - 1) / kFps +
                           (playing - static_cast<double>(rig.frameAt(static_cast<int>(tick))) / 44100);
            worst = std::max(worst, std::fabs(sound - shown));
            ++checks;
            if (jumped) ++checksAfterJump;
        }
    }
    EXPECT_GT(checks, static_cast<int>(kSeconds * 60 * 0.8));
    EXPECT_GT(checksAfterJump, static_cast<int>((kSeconds - kJumpAt - 0.5) * 60 * 0.9));
    EXPECT_LE(worst, 0.005) << "the picture and the sound parted by " << worst * 1000 << " ms";
    EXPECT_TRUE(rig.reports.empty());
}

INSTANTIATE_TEST_SUITE_P(Cards, Latency,
                         testing::Values(Card{256, 256, 1}, Card{512, 512, 1}, Card{1024, 1024, 1}, Card{2048, 2048, 1},
                                         Card{4096, 4096, 1}, Card{8192, 8192, 1},
                                         // A sound server holding four buffers behind a stated one,
                                         // and a card that takes less than it was told.
                                         Card{512, 512, 4}, Card{512, 2048, 1},
                                         // Full of silence when it starts, as a sound server is.
                                         Card{512, 512, 8, true}, Card{4096, 4096, 2, true}),
                         [](const testing::TestParamInfo<Card>& info) {
                             return "takes" + std::to_string(info.param.takes) + "_stated" +
                                    std::to_string(info.param.stated) + "_queue" + std::to_string(info.param.queue) +
                                    (info.param.fullAtStart ? "_full" : "");
                         });

}  // namespace
}  // namespace lp::test
