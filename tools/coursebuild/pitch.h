#pragma once
// The pitch of speech over time, and the movement at the end of a sentence:
// the course build sizes a question's rise with it, and the speech report
// measures every sentence with the same definitions.

#include <vector>

namespace cb {

// The fundamental frequency every 10 ms (YIN), 0 where the sound is not
// voiced or too quiet. `rate` is the samples' rate; 60..400 Hz is found.
std::vector<double> pitchTrack(const std::vector<float>& samples, int rate);
inline constexpr double kPitchHop = 0.010;

// The pitch movement at the end of a sentence, in semitones: the median
// pitch of its last 100 ms of voicing against the median 350 to 600 ms
// before the voicing ends (about where the last stressed syllable lies).
// NaN when either stretch has no voiced frame.
double finalMovement(const std::vector<double>& track);

// The median of the voiced (non-zero) values; NaN when there is none.
double voicedMedian(const std::vector<double>& track);

}  // namespace cb
