// The slower speeds: the timeline and the mix advance together at the speed
// (headless ticks and the card's clock alike), and a track is stretched with
// its pitch kept, starting on its frame with no gap and no click.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/audio/timeline_map.h"
#include "runtime/playing_speed.h"
#include "tests/audio/audio_rig.h"

namespace lp::test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRate = 44100;
constexpr double kPitch = 220;     // Hz, a low voice
constexpr double kLead = 0.5;      // seconds of silence before the tone
constexpr double kTone = 1.5;      // seconds of tone
constexpr double kFadeIn = 0.005;  // a soft onset, as speech has

// A voice-like tone (three harmonics) after a silence, and the largest
// sample and sample-to-sample step of its steady part.
struct Tone {
    std::vector<float> samples;
    float peak = 0, step = 0;
};

Tone voiceTone() {
    Tone t;
    const auto lead = static_cast<std::size_t>(kLead * kRate), n = static_cast<std::size_t>(kTone * kRate);
    t.samples.assign(lead + n + lead, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        double x = 2 * kPi * kPitch * static_cast<double>(i) / kRate;
        double env = std::min(1.0, static_cast<double>(i) / (kFadeIn * kRate));
        env = std::min(env, static_cast<double>(n - i) / (kFadeIn * kRate));
        t.samples[lead + i] =
            static_cast<float>(env * 0.4 * (std::sin(x) + 0.3 * std::sin(2 * x) + 0.15 * std::sin(3 * x)));
    }
    for (std::size_t i = lead + n / 4; i < lead + 3 * n / 4; ++i) {
        t.peak = std::max(t.peak, std::fabs(t.samples[i]));
        t.step = std::max(t.step, std::fabs(t.samples[i + 1] - t.samples[i]));
    }
    return t;
}

// The left channel of an interleaved mix.
std::vector<float> left(const std::vector<float>& mix) {
    std::vector<float> out(mix.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = mix[2 * i];
    return out;
}

// The tone's frequency over [a, b): rising zero crossings, interpolated.
double frequency(const std::vector<float>& x, std::size_t a, std::size_t b) {
    double first = -1, last = -1;
    int crossings = 0;
    for (std::size_t i = a; i + 1 < b; ++i)
        if (x[i] < 0 && x[i + 1] >= 0) {
            double t = static_cast<double>(i) + x[i] / (x[i] - x[i + 1]);
            if (first < 0) first = t;
            last = t;
            ++crossings;
        }
    return crossings < 2 ? 0 : (crossings - 1) * kRate / (last - first);
}

class StretchedTrack : public ::testing::TestWithParam<double> {};

TEST_P(StretchedTrack, KeepsItsPitchAndStartsOnItsFrameWithoutGapOrClick) {
    const double speed = GetParam();
    TempDir dir;
    const Tone tone = voiceTone();
    writeSound(dir.file("tone.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, tone.samples);
    Rig rig(dir, 24, {{"tone.wav"}});
    rig.stage->setPlayingSpeed(speed);
    rig.settle();
    rig.at("t1").play();
    rig.settle();
    const int ticks = static_cast<int>(std::ceil((2 * kLead + kTone) / speed * 24)) + 4;
    rig.ticks(ticks);

    // The mix is as long as the ticks at 24 x speed frames a second.
    ASSERT_EQ(static_cast<std::int64_t>(rig.mixFrames()), framesAtTick(ticks, 24 * speed));
    const std::vector<float> x = left(rig.mix);
    const double onset = kLead / speed * kRate;  // where the tone begins, stretched
    const double end = (kLead + kTone) / speed * kRate;
    auto at = [](double frame) { return static_cast<std::size_t>(frame); };

    // Silence until the tone's frame; then the tone at once: no gap.
    float before = 0;
    for (std::size_t i = 0; i < at(onset - 0.010 * kRate); ++i) before = std::max(before, std::fabs(x[i]));
    EXPECT_LT(before, 0.01f) << "sound before the tone's start";
    std::size_t firstLoud = x.size();
    for (std::size_t i = 0; i < x.size(); ++i)
        if (std::fabs(x[i]) > tone.peak / 4) {
            firstLoud = i;
            break;
        }
    EXPECT_NEAR(static_cast<double>(firstLoud), onset, 0.010 * kRate) << "the tone starts off its frame";
    float rms = 0;
    for (std::size_t w = at(onset + 0.010 * kRate); w + 441 < at(end - 0.05 * kRate); w += 441) {
        double sum = 0;
        for (std::size_t i = w; i < w + 441; ++i) sum += static_cast<double>(x[i]) * x[i];
        rms = static_cast<float>(std::sqrt(sum / 441));
        ASSERT_GT(rms, tone.peak / 4) << "a gap at " << w / kRate << " s";
    }

    // No click: over the start, and the whole tone, no peak and no step
    // beyond what the tone itself has.
    float peak = 0, step = 0;
    for (std::size_t i = at(onset - 0.02 * kRate); i < at(end); ++i) {
        peak = std::max(peak, std::fabs(x[i]));
        step = std::max(step, std::fabs(x[i + 1] - x[i]));
    }
    EXPECT_LE(peak, tone.peak * 1.25f);
    EXPECT_LE(step, tone.step * 1.25f);

    // The pitch, over the steady middle.
    const double f = frequency(x, at(onset + 0.2 * kRate), at(end - 0.2 * kRate));
    EXPECT_LE(std::fabs(12 * std::log2(f / kPitch)), 0.5) << f << " Hz";
}

INSTANTIATE_TEST_SUITE_P(Speeds, StretchedTrack, ::testing::ValuesIn(kPlayingSpeeds));

// A change of speed runs from the tick it is made on; the clock read from
// the mix gives the ticks back, before and after it.
TEST(TimelineMap, TicksAndTheClockStayOnOneLineThroughSpeedChanges) {
    audio::TimelineMap map(24);
    std::int64_t expected = 0;
    int tick = 0;
    for (double speed : {1.0, 0.7, 0.85, 1.0}) {
        map.setSpeed(speed, tick);
        for (int k = 1; k <= 30; ++k) {
            EXPECT_EQ(map.frameAtTick(tick + k), expected + framesAtTick(k, 24 * speed));
            // The tick is due by the time its first frame has been heard.
            double heard = static_cast<double>(map.frameAtTick(tick + k) + 1) / kRate;
            EXPECT_EQ(ticksDueAt(map.timelineSeconds(heard), 24), tick + k) << speed << " tick " << k;
        }
        expected += framesAtTick(30, 24 * speed);
        tick += 30;
    }
}

// The windowed player's clock: the card takes sound at the real rate and
// the ticks due follow at 24 x speed a second.
TEST(TimelineMap, TheCardsClockTurnsAtTheSpeed) {
    double now = 0;
    TempDir dir;
    Rig rig(dir, 24, {}, handDriven(now));
    rig.stage->setPlayingSpeed(0.7);
    rig.settle();
    std::vector<float> buffer(2 * 512);
    for (int k = 0; k * 512 < 10 * 44100; ++k) {
        now = k * 512 / kRate;
        rig.engine->deviceCallback(buffer.data(), 512);
    }
    now = 10;
    EXPECT_NEAR(rig.engine->clock().seconds(), 7.0, 0.03);
}

// A speed no control offers is refused with one line; the sound goes on.
TEST(TimelineMap, ASpeedNotOfferedIsReportedOnce) {
    TempDir dir;
    Rig rig(dir, 24, {});
    rig.stage->setPlayingSpeed(3);
    rig.settle();
    rig.ticks(5);
    ASSERT_EQ(rig.reports.size(), 1u);
    EXPECT_EQ(rig.mixFrames(), static_cast<std::size_t>(framesAtTick(5, 24)));
}

}  // namespace
}  // namespace lp::test
