// The speed control: a click takes the next speed down and wraps round, the
// keys [ and ] step slower and faster and stop at the ends, and whatever
// sets the speed, the control shows it. A speed change moves no frame.

#include <gtest/gtest.h>

#include "runtime/playing_speed.h"
#include "shell/paths.h"
#include "tests/lesson/course_player.h"

namespace lp::test {
namespace {

struct Speed : ::testing::Test {
    void SetUp() override { p.toMainScreen(); }
    // The speed in force, and the frame the control shows.
    std::pair<double, int> state() { return {p.stage.playingSpeed(), p.at(shell::paths::speedb).currentFrame()}; }
    CoursePlayer p;
};

TEST_F(Speed, AClickTakesTheNextSpeedDownAndWrapsRound) {
    EXPECT_EQ(state(), std::make_pair(1.0, 1));
    const std::pair<double, int> after[] = {{0.85, 2}, {0.7, 3}, {1.0, 1}};
    for (auto want : after) {
        p.click(shell::paths::speedb);
        EXPECT_EQ(state(), want);
    }
}

TEST_F(Speed, TheKeysStepSlowerAndFasterAndStopAtTheEnds) {
    struct Case {
        const char* key;
        double speed;
        int frame;
    };
    const Case cases[] = {{"[", 0.85, 2}, {"[", 0.7, 3}, {"[", 0.7, 3}, {"]", 0.85, 2},
                          {"]", 1.0, 1},  {"]", 1.0, 1}, {"x", 1.0, 1}};
    for (const Case& c : cases) {
        p.stage.keyDown(c.key);
        EXPECT_EQ(state(), std::make_pair(c.speed, c.frame)) << c.key;
    }
}

TEST_F(Speed, TheControlShowsASpeedSetFromOutsideAndNoFrameMoves) {
    p.ticks(30);
    const int page = p.at("txtcon").currentFrame(), sound = p.at("mysound").currentFrame();
    p.stage.setPlayingSpeed(0.7);  // as --speed or the script's speed command
    EXPECT_EQ(state(), std::make_pair(0.7, 3));
    EXPECT_EQ(p.at("txtcon").currentFrame(), page);
    EXPECT_EQ(p.at("mysound").currentFrame(), sound);
    EXPECT_TRUE(p.at("mysound").isPlaying());
}

TEST(SpeedWords, OnlyTheOfferedSpeedsParse) {
    EXPECT_EQ(parsePlayingSpeed("0.85"), 0.85);
    EXPECT_EQ(parsePlayingSpeed("1"), 1.0);
    EXPECT_EQ(parsePlayingSpeed("0.70"), 0.7);
    for (const char* bad : {"", "0.8", "2", "fast", "0.85x", "-1", "nan"}) EXPECT_FALSE(parsePlayingSpeed(bad)) << bad;
}

}  // namespace
}  // namespace lp::test
