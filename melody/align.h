#pragma once
// Two melodies lined up in time by dynamic time warping over their voiced
// frames, so that a slower or faster take meets the model syllable for
// syllable.

#include <cstddef>
#include <vector>

#include "melody/curve.h"

namespace melody {

struct Step {
    std::size_t model, take;  // frame indices into the two curves
};

// The warping path from both first frames to both last frames, each step
// moving one frame on in either curve or both. Empty when either curve is.
// The cost of a pair is the difference of the two pitches plus a little for
// standing far apart in relative time, so that a long flat stretch does not
// let the path wander. Memory: model.size() x take.size() bytes.
std::vector<Step> align(const Curve& model, const Curve& take);

// The take's curve resampled at the model's frames along a path: the mean of
// the take's frames paired with each model frame.
std::vector<double> takeAtModel(const Curve& model, const Curve& take, const std::vector<Step>& path);

}  // namespace melody
