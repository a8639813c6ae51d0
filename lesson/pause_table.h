#pragma once
// The four pause settings of the selector timerr: the label it stands on
// for each, and the frame of its timer delaytime on which that pause ends.
// The timer idles on frame 1 and counts a setting from its label.

#include <array>

namespace lp::lesson {

struct PauseSetting {
    const char* label;
    int endFrame;
};
inline constexpr std::array<PauseSetting, 4> kPauseSettings{{{"t1", 25}, {"t2", 97}, {"t3", 215}, {"t4", 385}}};
inline constexpr int kTimerIdleFrame = 1;

}  // namespace lp::lesson
