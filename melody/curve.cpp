#include "melody/curve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "melody/pitch.h"

namespace melody {

Curve relativeCurve(const std::vector<double>& track, double hop) {
    Curve c;
    const double median = voicedMedian(track);
    if (!(median > 0)) return c;
    c.medianHz = median;
    for (std::size_t i = 0; i < track.size(); ++i) {
        if (track[i] <= 0) continue;
        c.seconds.push_back(static_cast<double>(i) * hop);
        c.semitones.push_back(12 * std::log2(track[i] / median));
    }
    return c;
}

double medianDifference(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> d;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) d.push_back(std::abs(a[i] - b[i]));
    if (d.empty()) return std::numeric_limits<double>::quiet_NaN();
    auto mid = d.begin() + static_cast<long>(d.size() / 2);
    std::nth_element(d.begin(), mid, d.end());
    return *mid;
}

}  // namespace melody
