// The shadowing mode on the bundled course with a microphone and a sound
// output driven by hand: the permission, the bound on a take, and what
// leaving the page or switching the mode off in the middle of a take does
// to the lesson's pause.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "lesson/paths.h"
#include "shadowing/shadow_table.h"
#include "tests/lesson/course_player.h"
#include "tests/recorder/fake_audio.h"

namespace lp::test {
namespace {

namespace sp = shadowing::paths;

// One microphone block of a loud 200 Hz voice, or of silence.
std::vector<float> block(bool voiced) {
    std::vector<float> b(kMicBlockSamples, 0.0F);
    if (voiced)
        for (std::size_t i = 0; i < b.size(); ++i)
            b[i] = static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * 200 * static_cast<double>(i) / 44100));
    return b;
}

class Shadowing : public ::testing::Test {
protected:
    void SetUp() override {
        cp.host.attachAudio(&out, &mic);
        cp.toMainScreen();
    }
    Clip& at(const std::string& path) { return cp.at(path); }
    // Ticks to the pause after sentence 1, where the take begins.
    void toPause() {
        ASSERT_GE(cp.tickUntil([&] { return at(lesson::paths::delaytime).isPlaying(); }, 2000), 0);
    }
    CoursePlayer cp;
    FakeOutput out;
    FakeMic mic;
};

TEST_F(Shadowing, OffAtStartTheLessonNeverListens) {
    toPause();
    EXPECT_FALSE(mic.capturing());
    EXPECT_EQ(at(sp::shadowb).currentFrame(), shadowing::kOffFrame);
    EXPECT_EQ(at(sp::shadow).currentFrame(), shadowing::kOffFrame);
}

// The take begins in the tick where the sentence's cue stops the track, one
// frame (41.7 ms) at most after the speaker falls silent, and not before.
TEST_F(Shadowing, TheTakeBeginsOnTheCuesTick) {
    cp.click(sp::shadowb);
    ASSERT_TRUE(at(lesson::paths::mysound).isPlaying());
    const int cue = cp.cueAfter(lesson::paths::mysound, at(lesson::paths::mysound).currentFrame());
    ASSERT_GE(cp.tickUntil([&] { return at(lesson::paths::mysound).currentFrame() == cue - 1; }, 2000), 0);
    EXPECT_FALSE(mic.capturing());
    cp.ticks(1);
    EXPECT_EQ(at(lesson::paths::mysound).currentFrame(), cue);
    EXPECT_TRUE(mic.capturing());
    EXPECT_EQ(mic.rate_, shadowing::kRateSetting);
}

TEST_F(Shadowing, WithoutThePermissionTheModeAsksSaysSoAndGoesOff) {
    mic.permission_ = MicPermission::Undetermined;
    cp.click(sp::shadowb);
    EXPECT_EQ(mic.requests, 1);
    EXPECT_EQ(at(sp::shadowb).currentFrame(), shadowing::kOnFrame);
    toPause();
    EXPECT_FALSE(mic.capturing());
    EXPECT_EQ(at(sp::shadowb).currentFrame(), 3);
    EXPECT_EQ(at(sp::shadow).currentFrame(), shadowing::kOffFrame);
    mic.permission_ = MicPermission::Denied;
    cp.click(sp::shadowb);
    EXPECT_EQ(at(sp::shadowb).currentFrame(), 3);
}

// A take that never falls silent ends at the bound of the longest pause,
// 17 s: the take played back holds no more than that.
TEST_F(Shadowing, ATakeEndsAtTheLongestPause) {
    cp.click(sp::shadowb);
    toPause();
    ASSERT_TRUE(mic.capturing());
    const std::size_t bound = static_cast<std::size_t>(17 * 44100);
    for (std::size_t sent = 0; sent < bound + 10 * kMicBlockSamples && mic.capturing(); sent += kMicBlockSamples)
        mic.deliver(block(true));
    EXPECT_FALSE(mic.capturing());
    // The speaker's sentence plays again, then the take.
    ASSERT_TRUE(at(lesson::paths::mysound).isPlaying());
    ASSERT_GE(cp.tickUntil([&] { return out.last() != nullptr; }, 2000), 0);
    const std::shared_ptr<FakePlayback> take = out.last();
    std::size_t frames = 0;
    for (int i = 0; i < 1000 && take->playing(); ++i) frames += out.request(*take).size();
    EXPECT_GT(frames, bound - 2 * kMicBlockSamples);
    EXPECT_LE(frames, bound);
}

TEST_F(Shadowing, LeavingThePageEndsTheTake) {
    cp.click(sp::shadowb);
    toPause();
    mic.deliver(block(true));
    ASSERT_TRUE(mic.capturing());
    cp.click("nextb");
    cp.ticks(2);
    EXPECT_FALSE(mic.capturing());
    EXPECT_EQ(at(lesson::paths::txtcon).currentFrame(), 2);
}

// Off while the speaker's sentence plays again: the pause that the take
// held runs on, and the pages move on as they would have.
TEST_F(Shadowing, SwitchedOffMidwayThePauseRunsOn) {
    cp.click(sp::shadowb);
    toPause();
    for (int i = 0; i < 10; ++i) mic.deliver(block(true));
    for (int i = 0; i < 14; ++i) mic.deliver(block(false));  // 0.65 s of silence after speech
    ASSERT_FALSE(mic.capturing());
    ASSERT_FALSE(at(lesson::paths::delaytime).isPlaying());
    cp.click(sp::shadowb);
    EXPECT_TRUE(at(lesson::paths::delaytime).isPlaying());
    EXPECT_GE(cp.tickUntil([&] { return at(lesson::paths::txtcon).currentFrame() == 2; }, 2000), 0);
}

}  // namespace
}  // namespace lp::test
