#pragma once
// The pitch of speech over time: the course build measures the speaker's
// sentences with it, the speech report the course's voices, and the
// shadowing mode the learner's takes. Pure C++, no I/O.

#include <cmath>
#include <cstddef>
#include <vector>

namespace melody {

// One value every 10 ms, each over a 40 ms window starting at its frame.
inline constexpr double kHop = 0.010;
inline constexpr double kWindow = 0.040;
// The range a voice is looked for in: a low man's voice to a high woman's
// question rise.
inline constexpr double kLowestHz = 60;
inline constexpr double kHighestHz = 500;

// The fundamental frequency in Hz every kHop seconds, 0 where the sound is
// not voiced or too quiet. Frame k starts at sample k * kHop * rate. Empty
// when the sound is shorter than one window or the rate is below 8 kHz.
std::vector<double> pitchTrack(const float* samples, std::size_t count, int rate);
inline std::vector<double> pitchTrack(const std::vector<float>& samples, int rate) {
    return pitchTrack(samples.data(), samples.size(), rate);
}

// The frame of a sound slowed to speed whose window has its middle where
// frame k's middle lands (matching the windows' starts instead, k / speed,
// would look half a window times 1 / speed - 1 too early).
inline std::size_t frameWhenSlowed(std::size_t k, double speed) {
    const double half = kWindow / 2 / kHop;
    return static_cast<std::size_t>(std::lround((static_cast<double>(k) + half) / speed - half));
}

// The median of the voiced (non-zero) values; NaN when there is none.
double voicedMedian(const std::vector<double>& track);

// The pitch movement at the end of a sentence, in semitones: the median
// pitch of its last 100 ms of voicing against the median 350 to 600 ms
// before the voicing ends (about where the last stressed syllable lies).
// Where a pause leaves that stretch unvoiced, a last word of 200 ms or more
// is measured against its own first 100 ms. NaN when neither has a voiced
// frame.
double finalMovement(const std::vector<double>& track);

}  // namespace melody
