#include <algorithm>
#include <cmath>
#include <limits>

#include "melody/pitch.h"

namespace melody {

namespace {

double median(std::vector<double> v) {
    if (v.empty()) return std::numeric_limits<double>::quiet_NaN();
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

double voicedMedian(const std::vector<double>& track) {
    std::vector<double> v;
    for (double f : track)
        if (f > 0) v.push_back(f);
    return median(v);
}

double finalMovement(const std::vector<double>& track) {
    std::size_t end = track.size();
    while (end > 0 && track[end - 1] <= 0) --end;
    if (end == 0) return std::numeric_limits<double>::quiet_NaN();
    auto stretch = [&](double fromSec, double toSec) {  // seconds before the end of voicing
        std::vector<double> v;
        const auto a = static_cast<long long>(end) - static_cast<long long>(std::lround(fromSec / kHop));
        const auto b = static_cast<long long>(end) - static_cast<long long>(std::lround(toSec / kHop));
        for (long long i = std::max(0LL, a); i < b; ++i)
            if (track[static_cast<std::size_t>(i)] > 0) v.push_back(track[static_cast<std::size_t>(i)]);
        return median(v);
    };
    const double last = stretch(0.10, 0.0);
    double before = stretch(0.60, 0.35);
    if (std::isnan(before)) {
        // A pause fills that stretch ("Can you help me, please?"): the last
        // word is measured against its own first 100 ms of voicing.
        std::size_t first = end;
        const std::size_t from = end - std::min<std::size_t>(end, static_cast<std::size_t>(std::lround(0.35 / kHop)));
        for (std::size_t i = end; i-- > from;)
            if (track[i] > 0) first = i;
        const double firstSec = static_cast<double>(end - first) * kHop;
        if (firstSec >= 0.20) before = stretch(firstSec, firstSec - 0.10);
    }
    return 12 * std::log2(last / before);
}

}  // namespace melody
