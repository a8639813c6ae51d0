// The slower speeds: the timeline and the mix advance together at the speed
// (headless ticks and the card's clock alike), and a track is stretched with
// its pitch kept, starting on its frame with no gap and no click.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/audio/sound_file.h"
#include "platform/audio/timeline_map.h"
#include "platform/audio/track_stretch.h"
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

// The stretcher on its own, with the player's engine and with Rubber Band's
// (the same calls): a stretch made at a seek, as each sentence's voice
// makes one, starts on its place with nothing of the sound before it, and
// lasts 1 / speed times what it read.
struct StretchCase {
    audio::StretchEngine engine;
    double speed;
};

class Stretcher : public ::testing::TestWithParam<StretchCase> {
protected:
    // All the stretched frames of file from frame `from` to its end.
    static std::vector<audio::Frame> stretchFrom(const std::string& path, std::int64_t from) {
        std::string why;
        auto file = audio::SoundFile::open(path, why);
        EXPECT_TRUE(file) << why;
        if (!file) return {};
        file->seek(from);
        audio::TrackStretch stretch(GetParam().speed, file->channels(), GetParam().engine);
        std::vector<audio::Frame> out, chunk(700);  // not a multiple of any block
        for (std::size_t got; (got = stretch.pull(*file, chunk.data(), chunk.size())) > 0;)
            out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
        return out;
    }
    static std::vector<float> channel(const std::vector<audio::Frame>& x, bool right) {
        std::vector<float> out;
        for (const audio::Frame& f : x) out.push_back(right ? f.r : f.l);
        return out;
    }
};

// A loud 330 Hz tone for 1 s, 0.3 s of silence (where a sentence's label
// stands), then the voice-like 220 Hz tone.
TEST_P(Stretcher, AStartAtASeekHasNothingOfTheSoundBeforeIt) {
    const double speed = GetParam().speed;
    TempDir dir;
    const Tone b = voiceTone();
    std::vector<float> x(static_cast<std::size_t>(kRate), 0.0f);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>(0.8 * std::sin(2 * kPi * 330 * i / kRate));
    x.resize(static_cast<std::size_t>((1 + 0.3 - kLead) * kRate), 0.0f);
    x.insert(x.end(), b.samples.begin(), b.samples.end());  // b's own lead of kLead first
    writeSound(dir.file("two.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, x);

    const auto label = static_cast<std::int64_t>(kRate);
    const std::vector<float> out = channel(stretchFrom(dir.file("two.wav"), label), false);
    EXPECT_EQ(static_cast<std::int64_t>(out.size()),
              std::llround(static_cast<double>(static_cast<std::int64_t>(x.size()) - label) / speed));
    const double onset = 0.3 / speed * kRate;
    float before = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(onset - 0.010 * kRate); ++i)
        before = std::max(before, std::fabs(out[i]));
    EXPECT_LT(before, 0.01f) << "the sound before the seek, or the next, in the silence";
    std::size_t firstLoud = 0;
    while (firstLoud < out.size() && std::fabs(out[firstLoud]) < b.peak / 4) ++firstLoud;
    EXPECT_NEAR(static_cast<double>(firstLoud), onset, 0.010 * kRate);
    const double f = frequency(out, static_cast<std::size_t>(onset + 0.2 * kRate),
                               static_cast<std::size_t>(onset + (kTone - 0.2) / speed * kRate));
    EXPECT_NEAR(f, kPitch, 0.5);
}

// A start in the middle of a sound (a track resumed mid-sentence): the sound
// at once, with no gap after it, and each channel its own.
TEST_P(Stretcher, AStartInsideASoundHasNoGapAndKeepsEachChannel) {
    TempDir dir;
    std::vector<float> x;
    for (std::size_t i = 0; i < static_cast<std::size_t>(2 * kRate); ++i) {
        x.push_back(static_cast<float>(0.5 * std::sin(2 * kPi * 220 * i / kRate)));
        x.push_back(static_cast<float>(0.5 * std::sin(2 * kPi * 330 * i / kRate)));
    }
    writeSound(dir.file("stereo.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, x);
    const std::vector<audio::Frame> out = stretchFrom(dir.file("stereo.wav"), static_cast<std::int64_t>(kRate / 2));
    const std::vector<float> l = channel(out, false), r = channel(out, true);
    ASSERT_GT(l.size(), static_cast<std::size_t>(kRate));
    std::size_t firstLoud = 0;
    while (firstLoud < l.size() && std::fabs(l[firstLoud]) < 0.1f) ++firstLoud;
    EXPECT_LE(static_cast<double>(firstLoud), 0.010 * kRate) << "a gap at the start";
    for (std::size_t w = firstLoud + 441; w + 441 < l.size() - static_cast<std::size_t>(0.05 * kRate); w += 441) {
        double sum = 0;
        for (std::size_t i = w; i < w + 441; ++i) sum += static_cast<double>(l[i]) * l[i];
        ASSERT_GT(std::sqrt(sum / 441), 0.25) << "a gap at " << w / kRate << " s";
    }
    EXPECT_NEAR(frequency(l, static_cast<std::size_t>(0.1 * kRate), l.size() / 2), 220, 0.5);
    EXPECT_NEAR(frequency(r, static_cast<std::size_t>(0.1 * kRate), r.size() / 2), 330, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Engines, Stretcher,
                         ::testing::Values(StretchCase{audio::TrackStretch::kEngine, 0.7},
                                           StretchCase{audio::TrackStretch::kEngine, 0.85},
                                           StretchCase{audio::StretchEngine::FinerShort, 0.7}));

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
