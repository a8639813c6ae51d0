// A course sentence against takes of it: the speaker shadowing himself (a
// little late, over a faint hiss), and the sentence slowed and sped up with
// Rubber Band and sung 4 semitones higher. The alignment must find the same
// syllables and the curves the same shape.

#include <gtest/gtest.h>
#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <cmath>

#include "melody/align.h"
#include "melody/pitch.h"
#include "tests/melody/course_sentence.h"

namespace lp::test {
namespace {

// The sentence at `speed` times its pace and `semitones` higher, offline.
std::vector<float> stretched(const Sentence& s, double speed, double semitones) {
    using RubberBand::RubberBandStretcher;
    RubberBandStretcher rb(static_cast<std::size_t>(s.rate), 1,
                           RubberBandStretcher::OptionProcessOffline | RubberBandStretcher::OptionFormantPreserved,
                           1 / speed, std::pow(2.0, semitones / 12));
    const float* in = s.samples.data();
    rb.study(&in, s.samples.size(), true);
    rb.process(&in, s.samples.size(), true);
    std::vector<float> out(static_cast<std::size_t>(rb.available()));
    float* o = out.data();
    rb.retrieve(&o, out.size());
    return out;
}

struct Fit {
    double timeError;  // 90th percentile of the path's error in time, as a share of the sentence
    double shape;      // median semitones between the model and the take along the path
};

// How well a take made at `speed` lines up with the model.
Fit fit(const std::vector<float>& model, const std::vector<float>& take, int rate, double speed) {
    const melody::Curve m = melody::relativeCurve(melody::pitchTrack(model, rate));
    const melody::Curve t = melody::relativeCurve(melody::pitchTrack(take, rate));
    const std::vector<melody::Step> path = melody::align(m, t);
    if (path.empty()) return {1, 99};
    const double length = static_cast<double>(model.size()) / rate;
    std::vector<double> errors;
    for (const melody::Step& s : path)
        errors.push_back(std::abs(t.seconds[s.take] * speed - m.seconds[s.model]) / length);
    std::sort(errors.begin(), errors.end());
    return {errors[errors.size() * 9 / 10], melody::medianDifference(m.semitones, melody::takeAtModel(m, t, path))};
}

TEST(Alignment, TheSpeakerShadowingHimselfMatchesWithinHalfASemitone) {
    const Sentence s = courseSentence("mysound", 0);
    ASSERT_FALSE(s.samples.empty());
    // 3.7 ms late (frames fall elsewhere in the sound) over noise at -60 dB.
    std::vector<float> take(static_cast<std::size_t>(0.0037 * s.rate), 0.0F);
    take.insert(take.end(), s.samples.begin(), s.samples.end());
    unsigned seed = 7;
    for (float& v : take)
        v += static_cast<float>(((seed = seed * 1103515245 + 12345) >> 16 & 0x7fff) / 32768.0 - 0.5) * 0.002F;
    const Fit f = fit(s.samples, take, s.rate, 1.0);
    EXPECT_LE(f.shape, 0.5);
    EXPECT_LE(f.timeError, 0.05);
}

struct TakeCase {
    std::size_t sentence;
    double speed;
};

class StretchedTakes : public ::testing::TestWithParam<TakeCase> {};

TEST_P(StretchedTakes, AlignBackWithinFivePercentAndKeepTheShape) {
    const Sentence s = courseSentence("mysound", GetParam().sentence);
    ASSERT_FALSE(s.samples.empty());
    const Fit f = fit(s.samples, stretched(s, GetParam().speed, 4), s.rate, GetParam().speed);
    EXPECT_LE(f.timeError, 0.05) << "sentence " << GetParam().sentence << " at " << GetParam().speed;
    EXPECT_LE(f.shape, 1.0) << "sentence " << GetParam().sentence << " at " << GetParam().speed;
}

INSTANTIATE_TEST_SUITE_P(SlowedAndSpedUp, StretchedTakes,
                         ::testing::Values(TakeCase{0, 0.8}, TakeCase{0, 1.25}, TakeCase{3, 0.8}, TakeCase{3, 1.25}));

TEST(Alignment, EmptyCurvesGiveNoPath) {
    melody::Curve one;
    one.seconds = {0};
    one.semitones = {0};
    EXPECT_TRUE(melody::align(one, melody::Curve{}).empty());
    EXPECT_TRUE(melody::align(melody::Curve{}, one).empty());
    const auto path = melody::align(one, one);
    ASSERT_EQ(path.size(), 1u);
    EXPECT_TRUE(melody::relativeCurve(std::vector<double>(50, 0.0)).empty());
}

}  // namespace
}  // namespace lp::test
