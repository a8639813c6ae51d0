#pragma once
// A melody as the shadowing mode compares it: the voiced frames of a pitch
// track, each in semitones about the track's own median, so that a low voice
// and a high one saying the same tune give the same curve.

#include <cstddef>
#include <vector>

#include "melody/pitch.h"

namespace melody {

struct Curve {
    std::vector<double> seconds;    // the frame's start in the sound, strictly increasing
    std::vector<double> semitones;  // against the median of the voiced frames
    double medianHz = 0;            // 0: no voiced frame
    bool empty() const { return seconds.empty(); }
    std::size_t size() const { return seconds.size(); }
};

// The voiced frames of a track of frames `hop` seconds apart (pitchTrack's
// by default).
Curve relativeCurve(const std::vector<double>& track, double hop = kHop);

// The median of |a - b| over the pairs; NaN for none.
double medianDifference(const std::vector<double>& a, const std::vector<double>& b);

}  // namespace melody
