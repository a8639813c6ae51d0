// The speech report's yardsticks on sounds whose answer is known: the pitch
// of a tone, the movement at the end of a gliding one, where a sound is
// loud, the signs of processing artefacts, the words as they are compared,
// and the word error count.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "melody/pitch.h"
#include "tests/course/voice_tone.h"
#include "tools/speech-report/measures.h"

namespace {

constexpr int kRate = 16000;

std::vector<float> tone(double f0, double seconds, double glide = 0, double glideSeconds = 0.5) {
    return voiceTone(kRate, f0, seconds, glide, glideSeconds);
}

TEST(SpeechMeasures, PitchAndTheMovementAtTheEnd) {
    for (double f0 : {90.0, 170.0, 240.0})
        EXPECT_NEAR(melody::voicedMedian(melody::pitchTrack(tone(f0, 1.0), kRate)), f0, f0 * 0.02);
    EXPECT_NEAR(melody::finalMovement(melody::pitchTrack(tone(170, 1.5), kRate)), 0, 0.3);
    // A glide over the last 0.5 s: the end stands about that far above the
    // stretch 0.35-0.6 s before it (which the glide barely reaches).
    EXPECT_NEAR(melody::finalMovement(melody::pitchTrack(tone(120, 1.5, 6), kRate)), 6 * 0.85, 0.8);
    EXPECT_NEAR(melody::finalMovement(melody::pitchTrack(tone(200, 1.5, -4), kRate)), -4 * 0.85, 0.8);
    // "..., please?": a pause fills the stretch 0.35-0.6 s before the end,
    // and the last word, gliding up 6 semitones over its 0.3 s, is heard
    // against its own first 100 ms (about 1.3 st up the glide; its last
    // 100 ms about 4.7 st). A last word too short for two such stretches
    // has no movement to measure.
    auto afterPause = [](double wordSeconds) {
        std::vector<float> s = tone(120, 0.8);
        s.resize(s.size() + kRate * 65 / 100, 0.0f);
        const std::vector<float> word = tone(120, wordSeconds, 6, wordSeconds);
        s.insert(s.end(), word.begin(), word.end());
        return melody::finalMovement(melody::pitchTrack(s, kRate));
    };
    EXPECT_NEAR(afterPause(0.3), 3.4, 0.8);
    EXPECT_TRUE(std::isnan(afterPause(0.1)));
    // Silence has no pitch.
    EXPECT_TRUE(std::isnan(melody::finalMovement(melody::pitchTrack(std::vector<float>(kRate, 0.0f), kRate))));
    EXPECT_TRUE(melody::pitchTrack({}, kRate).empty());
}

TEST(SpeechMeasures, WhereASoundIsLoud) {
    std::vector<float> s(kRate, 0.0f);
    const std::vector<float> t = tone(150, 0.25);
    std::copy(t.begin(), t.end(), s.begin() + kRate / 2);
    const sr::Sounding got = sr::soundingSpan(s, kRate, 0, kRate, -45);
    EXPECT_NEAR(got.first, kRate / 2, kRate / 100);
    EXPECT_NEAR(got.last, kRate / 2 + kRate / 4, kRate / 100);
    const sr::Sounding none = sr::soundingSpan(s, kRate, 0, kRate / 4, -45);
    EXPECT_EQ(none.first, none.last);
}

TEST(SpeechMeasures, ArtefactsOfProcessing) {
    // A clean tone is far more harmonic than the same tone in noise, and a
    // click is a step far above the tone's own.
    std::vector<float> clean = tone(150, 1.0), noisy = clean;
    std::uint32_t seed = 7;
    for (float& x : noisy) {
        seed = seed * 1664525u + 1013904223u;
        x += 0.15f * (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f);
    }
    auto hnr = [](const std::vector<float>& s) {
        std::vector<double> v = sr::harmonicity(s, kRate, melody::pitchTrack(s, kRate));
        std::sort(v.begin(), v.end());
        return v.empty() ? NAN : v[v.size() / 2];
    };
    EXPECT_GT(hnr(clean), 20);
    EXPECT_LT(hnr(noisy), hnr(clean) - 10);
    EXPECT_TRUE(sr::harmonicity(clean, kRate, {}).empty());
    std::vector<float> clicked = clean;
    clicked[kRate / 2] += 0.8f;
    EXPECT_GT(sr::largestStep(clicked), sr::largestStep(clean) + 10);
}

TEST(SpeechMeasures, WordErrors) {
    using W = std::vector<std::string>;
    EXPECT_EQ(sr::comparableWords("Certainly, that's twenty-four pounds!"),
              (W{"certainly", "that's", "twenty", "four", "pounds"}));
    // The text and what an American model writes for the same words compare
    // equal: spelling, titles, contractions written out; other words do not.
    const std::vector<std::pair<std::string, std::string>> same{
        {"The colour is grey, Mrs Green.", "the color is gray missus green"},
        {"Three kilometres from the centre. OK?", "three kilometers from the center okay"},
        {"I'm sure they're here; it isn't far.", "i am sure they are here it is not far"},
        {"We'll practise. I cannot come.", "we will practice i can't come"},
        {"It's not far, you're not late.", "it isn't far you are not late"},
        {"Only some medicine from the chemist's.", "only some medicine from the chemists"},
    };
    for (const auto& [text, heard] : same) EXPECT_EQ(sr::comparableWords(text), sr::comparableWords(heard)) << text;
    EXPECT_EQ(sr::comparableWords("I am here, Mr Brown"), (W{"i'm", "here", "mister", "brown"}));
    EXPECT_NE(sr::comparableWords("They're older"), sr::comparableWords("there are older"));
    EXPECT_NE(sr::comparableWords("the hour"), sr::comparableWords("the her"));
    const std::vector<std::tuple<std::string, std::string, int>> cases{
        {"of course", "of course", 0},
        {"of course", "of chorus", 1},                 // a substitution
        {"have a good evening", "have a evening", 1},  // a deletion
        {"thank you", "funky and and", 3},             // two substitutions and an insertion
        {"", "hello", 1},
        {"hello", "", 1},
    };
    for (const auto& [ref, hyp, want] : cases)
        EXPECT_EQ(sr::wordErrors(sr::comparableWords(ref), sr::comparableWords(hyp)), want) << ref << " / " << hyp;
}

}  // namespace
