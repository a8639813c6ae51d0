#pragma once
// The speeds the timeline can play at: the whole timeline (frames, cues,
// pauses) runs at the speed, and the timeline-locked sound is stretched to
// match with its pitch kept. Fastest first.

#include <array>
#include <optional>
#include <string_view>

namespace lp {

inline constexpr std::array kPlayingSpeeds{1.0, 0.85, 0.7};

// The speed a command line or script word names ("0.85"), or nullopt.
std::optional<double> parsePlayingSpeed(std::string_view text);

// One line for a word that names no speed.
inline constexpr std::string_view kPlayingSpeedChoices = "1, 0.85 or 0.7";

}  // namespace lp
