// The pitch tracker on sounds whose pitch is known: harmonic tones at the
// ends of the voice range, at the sound card's and the microphone's rates,
// with a weak or missing fundamental (where trackers jump an octave), and
// silence.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "melody/pitch.h"

namespace {

// A tone at f0 Hz with the given harmonic amplitudes (the first is the
// fundamental's), seconds long.
std::vector<float> tone(double f0, int rate, std::vector<double> harmonics, double seconds = 1.0) {
    std::vector<float> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i) {
        double v = 0;
        for (std::size_t h = 0; h < harmonics.size(); ++h)
            v += harmonics[h] * std::sin(2 * std::numbers::pi * f0 * static_cast<double>(h + 1) * i / rate);
        s[i] = static_cast<float>(0.2 * v);
    }
    return s;
}

struct ToneCase {
    double f0;
    int rate;
    std::vector<double> harmonics;
};

class Tones : public ::testing::TestWithParam<ToneCase> {};

TEST_P(Tones, EveryFrameIsVoicedAtTheTonesPitch) {
    const ToneCase& c = GetParam();
    const std::vector<double> track = melody::pitchTrack(tone(c.f0, c.rate, c.harmonics), c.rate);
    ASSERT_GT(track.size(), 80u);  // a second in frames of 10 ms, less the last window
    int off = 0;
    for (double f : track)
        if (!(f > 0) || std::abs(12 * std::log2(f / c.f0)) > 0.1) ++off;
    EXPECT_EQ(off, 0) << c.f0 << " Hz at " << c.rate << " Hz: " << off << " frames unvoiced or off by > 0.1 st";
}

INSTANTIATE_TEST_SUITE_P(Pitch, Tones,
                         ::testing::Values(ToneCase{65, 44100, {1, 0.5, 0.3}}, ToneCase{110, 44100, {1, 0.5, 0.3}},
                                           ToneCase{220, 48000, {1, 0.5, 0.3}}, ToneCase{480, 44100, {1, 0.4}},
                                           ToneCase{180, 16000, {1, 0.5, 0.3}}, ToneCase{150, 22050, {1, 0.5, 0.3}},
                                           // a strong second harmonic: the octave above is tempting
                                           ToneCase{120, 44100, {0.3, 1, 0.2}},
                                           // no fundamental at all (a telephone voice): the period is still the tone's
                                           ToneCase{200, 44100, {0, 1, 0.8, 0.6}}));

TEST(PitchTrack, FollowsAGlide) {
    // 120 Hz rising an octave over a second: each frame within 0.3 st of the
    // glide at its centre.
    const int rate = 44100;
    std::vector<float> s(rate);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double f = 120 * std::pow(2.0, static_cast<double>(i) / rate);
        phase += 2 * std::numbers::pi * f / rate;
        s[i] = static_cast<float>(0.2 * (std::sin(phase) + 0.5 * std::sin(2 * phase)));
    }
    const std::vector<double> track = melody::pitchTrack(s, rate);
    ASSERT_FALSE(track.empty());
    for (std::size_t k = 0; k < track.size(); ++k) {
        const double centre = static_cast<double>(k) * melody::kHop + melody::kWindow / 2;
        ASSERT_NEAR(12 * std::log2(track[k] / (120 * std::pow(2.0, centre))), 0, 0.3) << "frame " << k;
    }
}

TEST(PitchTrack, SilenceNoiseAndShortSoundsHaveNoPitch) {
    const int rate = 44100;
    for (double f : melody::pitchTrack(std::vector<float>(rate, 0.0F), rate)) EXPECT_EQ(f, 0);
    // White noise, loud: no period repeats.
    std::vector<float> noise(rate);
    unsigned seed = 1;
    for (float& v : noise) v = static_cast<float>(((seed = seed * 1103515245 + 12345) >> 16 & 0x7fff) / 32768.0 - 0.5);
    int voiced = 0;
    for (double f : melody::pitchTrack(noise, rate)) voiced += f > 0;
    EXPECT_EQ(voiced, 0);
    EXPECT_TRUE(melody::pitchTrack(tone(200, rate, {1}, 0.04), rate).empty());
    EXPECT_TRUE(melody::pitchTrack(tone(200, 4000, {1}), 4000).empty());
    EXPECT_TRUE(melody::pitchTrack(nullptr, 0, rate).empty());
}

}  // namespace
