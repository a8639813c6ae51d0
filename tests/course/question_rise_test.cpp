// The rising end the course build gives a yes/no question, on voice-like
// tones: an end that falls (as the neural men's voice falls into a creak)
// is made to rise, the voice before the rise is left where it was, and an
// end that rises already is kept as the voice made it.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "melody/pitch.h"
#include "tests/course/voice_tone.h"
#include "tools/coursebuild/rise.h"

namespace {

constexpr int kRate = 44100;

struct Heard {
    double movement;  // the end against the stretch 0.35-0.6 s before it
    double opening;   // the median pitch of the first half second
};

Heard heard(const cb::Sound& s) {
    const std::vector<double> track = melody::pitchTrack(s.samples, s.rate);
    const std::vector<double> opening(track.begin(), track.begin() + 50);
    return {melody::finalMovement(track), melody::voicedMedian(opening)};
}

TEST(QuestionRise, AFallingEndRisesFromTheVoicesOwnLevel) {
    struct Case {
        double f0, fall, fallSeconds;
    };
    for (const Case c : {Case{95, -10, 0.3}, Case{110, -6, 0.4}, Case{230, -4, 0.4}, Case{170, 0, 0.4}}) {
        SCOPED_TRACE(c.f0);
        const cb::Sound voice{kRate, voiceTone(kRate, c.f0, 1.5, c.fall, c.fallSeconds)};
        const Heard got = heard(cb::riseAtEnd(voice, cb::VoiceShape{}));
        // The build aims at 5 semitones and accepts half a semitone short.
        EXPECT_GE(got.movement, 4.5);
        EXPECT_LE(got.movement, 8.0);
        EXPECT_NEAR(got.opening, c.f0, c.f0 * 0.02);
    }
}

TEST(QuestionRise, TheVoicesOwnRiseIsKept) {
    const cb::Sound voice{kRate, voiceTone(kRate, 140, 1.5, 6, 0.4)};
    EXPECT_EQ(cb::riseAtEnd(voice, cb::VoiceShape{}).samples, voice.samples);
}

TEST(QuestionRise, ALastWordAfterAPauseRises) {
    // "Can you help me, please?": a comma's pause, then a short last word
    // that falls.
    std::vector<float> s = voiceTone(kRate, 100, 0.8);
    s.resize(s.size() + kRate * 45 / 100, 0.0f);
    const std::vector<float> word = voiceTone(kRate, 100, 0.3, -3, 0.2);
    s.insert(s.end(), word.begin(), word.end());
    s.resize(s.size() + kRate / 10, 0.0f);
    const double got = heard(cb::riseAtEnd(cb::Sound{kRate, s}, cb::VoiceShape{})).movement;
    EXPECT_GE(got, 4.5);
}

}  // namespace
