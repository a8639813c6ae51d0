// The master clock counted from the frames the sound card takes: a card
// whose crystal runs fast against the system clock drives the ticks, and
// over a long run the frame reached stays on the sound heard.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "platform/audio/played_clock.h"
#include "tests/audio/audio_rig.h"
#include "tests/audio/counting_sound.h"

namespace lp::test {
namespace {

TEST(MasterClock, ACardRunningFastKeepsTheFramesOnTheSoundForFifteenMinutes) {
    constexpr double kFps = 24;
    constexpr int kBuffer = 512;
    constexpr double kCardRate = 44100 * 1.001;  // 0.1 % fast against the system clock
    constexpr int kMinutes = 15;
    TempDir dir;
    ASSERT_TRUE(writeCountingSound(dir.file("count.flac"), 44100LL * (kMinutes * 60 + 10), SF_FORMAT_FLAC));

    double now = 0;  // the simulated system clock
    AudioSettings s;
    s.device = AudioSettings::Device::External;
    s.bufferFrames = kBuffer;
    s.now = [&now] { return now; };
    Rig rig(dir, kFps, {{"count.flac", static_cast<int>(kFps) * (kMinutes * 60 + 10), false}}, std::move(s));
    Clock& clock = rig.engine->clock();

    // The card takes buffer k when it has played k - 1 of them: one plays,
    // one waits. The last few buffers are kept to read what is heard.
    std::int64_t taken = 0;
    std::deque<std::pair<std::int64_t, std::vector<float>>> recent;
    std::vector<float> buffer(2 * kBuffer);
    double worst = 0;
    int checks = 0;
    for (int display = 1; display <= kMinutes * 60 * 60; ++display) {
        double t = display / 60.0;
        while (static_cast<double>(taken - 1) * kBuffer / kCardRate <= t) {
            now = std::max(0.0, static_cast<double>(taken - 1) * kBuffer / kCardRate);
            rig.engine->serviceDecoder();
            std::int64_t start = rig.engine->mixPosition();
            rig.engine->deviceCallback(buffer.data(), kBuffer);
            recent.emplace_back(start, buffer);
            if (recent.size() > 8) recent.pop_front();
            ++taken;
        }
        now = t;
        double playing = clock.seconds();
        while (static_cast<std::int64_t>(rig.stage->tickCount()) < ticksDueAt(playing, kFps)) {
            rig.stage->tick();
            rig.engine->afterTick(*rig.stage);
        }
        rig.engine->sync(*rig.stage);

        // The frame of the mix that the card sounds now (buffer 0 began at
        // time 0), and the file frame it holds.
        auto heard = static_cast<std::int64_t>(std::floor(t * kCardRate));
        for (auto& [start, samples] : recent) {
            if (heard < start || heard >= start + kBuffer) continue;
            auto i = static_cast<std::size_t>(2 * (heard - start));
            if (samples[i] == 0 && samples[i + 1] == 0) continue;  // the track's start is not heard yet
            double sound = static_cast<double>(countedFrame(samples[i], samples[i + 1])) / 44100;
            // The frame shown, and how far the clock has gone since its tick.
            auto tick = static_cast<int>(rig.stage->tickCount());
            double shown =
                (rig.at("t1").currentFrame() - 1) / kFps + (playing - static_cast<double>(rig.frameAt(tick)) / 44100);
            worst = std::max(worst, std::fabs(sound - shown));
            ++checks;
        }
    }
    EXPECT_GT(checks, kMinutes * 60 * 60 * 9 / 10);
    EXPECT_LE(worst, 0.005) << "the frame and the sound parted by " << worst * 1000 << " ms";
    // The run really drifted: the system clock would have made about 22
    // ticks fewer.
    EXPECT_GE(static_cast<double>(rig.stage->tickCount()) - kMinutes * 60 * kFps, 20);
    EXPECT_TRUE(rig.reports.empty());
}

TEST(MasterClock, StandsStillWhileHeldAndNeverGoesBack) {
    double now = 0;
    TempDir dir;
    Rig rig(dir, 24, {}, handDriven(now));
    Clock& clock = rig.engine->clock();
    std::vector<float> buffer(2 * 512);
    double nextBuffer = 0;
    auto card = [&](double until) {  // the card takes a buffer every 512 frames
        for (; nextBuffer <= until; nextBuffer += 512.0 / 44100) {
            now = nextBuffer;
            rig.engine->deviceCallback(buffer.data(), 512);
        }
        now = until;
    };
    card(1.0);
    double before = clock.seconds();
    EXPECT_NEAR(before, 1.0, 0.03);
    clock.hold(true);
    now += 5;  // in the background the card takes nothing
    EXPECT_EQ(clock.seconds(), before);
    clock.hold(false);
    nextBuffer = now;
    double last = clock.seconds();
    EXPECT_GE(last, before);
    double end = now + 1;
    for (double t = now; t < end; t += 0.003) {
        card(t);
        double v = clock.seconds();
        ASSERT_GE(v, last);
        last = v;
    }
    EXPECT_NEAR(last, before + 1, 0.03);
    EXPECT_TRUE(rig.reports.empty()) << "a hold is not a lost card";
}

}  // namespace
}  // namespace lp::test

namespace lp::test {
namespace {

// A card that starts empty, fills a queue of four buffers at once, and
// takes 4 % fast for a while (its crystal settling) before it runs true:
// what it took early was played, not queued, so the latency the clock
// counts is the three buffers waiting behind the one it sounds, however
// long the fast stretch; and an underrun later (20 ms without a take, then
// the buffers missed taken at once) holds no more than before.
class FastAtFirst : public testing::TestWithParam<double> {};

TEST_P(FastAtFirst, ShowsNoQueueTheCardDoesNotHave) {
    constexpr int kBuffer = 512;
    constexpr int kQueue = 4;
    const double fastFor = GetParam();
    double now = 0;
    audio::PlayedClock played(44100, kBuffer, [&now] { return now; });
    std::int64_t start = 0;
    double heardAt = 0;  // when the card sounds the frame it takes next
    for (int k = 0; k < kQueue; ++k, start += kBuffer) played.took(start, kBuffer);
    while (now < 3) {
        double rate = now < fastFor ? 44100 * 1.04 : 44100;
        heardAt += kBuffer / rate;
        now = heardAt > 2 && heardAt < 2.02 ? 2.02 : heardAt;  // the takes due meanwhile come at once
        played.took(start, kBuffer);
        start += kBuffer;
    }
    EXPECT_NEAR(static_cast<double>(played.latency()), 3 * 512, 512 / 4);
}

INSTANTIATE_TEST_SUITE_P(Seconds, FastAtFirst, testing::Values(0.3, 0.6, 1.0, 1.5));

}  // namespace
}  // namespace lp::test
