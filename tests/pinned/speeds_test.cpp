// The playing speeds written out, against the table the code reads and the
// words the command line and the scripts take.

#include <gtest/gtest.h>

#include "runtime/playing_speed.h"

namespace lp {
namespace {

TEST(PlayingSpeeds, TheThreeSpeedsAndTheirWords) {
    const double speeds[] = {1.0, 0.85, 0.7};
    ASSERT_EQ(kPlayingSpeeds.size(), std::size(speeds));
    for (std::size_t i = 0; i < std::size(speeds); ++i) {
        EXPECT_DOUBLE_EQ(kPlayingSpeeds[i], speeds[i]) << "playing speed " << speeds[i];
        EXPECT_EQ(parsePlayingSpeed(kPlayingSpeedWords[i]), speeds[i]) << "the word " << kPlayingSpeedWords[i];
    }
    EXPECT_EQ(playingSpeedWords("|", "|"), "1|0.85|0.7");
    EXPECT_EQ(kPlayingSpeedChoices, "1, 0.85 or 0.7");
    EXPECT_FALSE(parsePlayingSpeed("0.8"));
}

}  // namespace
}  // namespace lp
