#pragma once
// The speeds the timeline can play at: the whole timeline (frames, cues,
// pauses) runs at the speed, and the timeline-locked sound is stretched to
// match with its pitch kept. Fastest first.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace lp {

inline constexpr std::array kPlayingSpeeds{1.0, 0.85, 0.7};
// The same speeds as the command line and the scripts write them; the one
// place their text is written (parsePlayingSpeed holds the two together).
inline constexpr std::array<std::string_view, kPlayingSpeeds.size()> kPlayingSpeedWords{"1", "0.85", "0.7"};

// The words joined: ("|", "|") gives "1|0.85|0.7", (", ", " or ") "1, 0.85 or 0.7".
inline std::string playingSpeedWords(std::string_view between, std::string_view beforeLast) {
    std::string out;
    for (std::size_t i = 0; i < kPlayingSpeedWords.size(); ++i) {
        if (i) out += i + 1 == kPlayingSpeedWords.size() ? beforeLast : between;
        out += kPlayingSpeedWords[i];
    }
    return out;
}

// The speed a command line or script word names ("0.85"), or nullopt.
std::optional<double> parsePlayingSpeed(std::string_view text);

// The choices, for a word that names no speed.
inline const std::string kPlayingSpeedChoices = playingSpeedWords(", ", " or ");

}  // namespace lp
