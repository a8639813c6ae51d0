/*
 * Estimates the pitch of a recording frame by frame and reduces it to single figures. pitchTrack
 * compares a 40 ms window with the samples that follow it and gives one frequency in Hz per hop,
 * or 0 where the frame is quiet or shows no clear period. voicedMedian and finalMovement take such
 * a track, pass over its zeros and return NaN when they find no voiced frame to measure.
 */
#include "tools/coursebuild/pitch.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cb {

std::vector<double> pitchTrack(const std::vector<float>& samples, int rate) {
    const auto hop = static_cast<std::size_t>(kPitchHop * rate);
    const auto window = static_cast<std::size_t>(0.040 * rate);
    const auto minLag = static_cast<std::size_t>(rate / 400.0), maxLag = static_cast<std::size_t>(rate / 60.0);
    std::vector<double> out;
    if (hop == 0 || samples.size() < window + maxLag) return out;
    std::vector<double> d(maxLag + 2);
    // The strict bound matters: lag maxLag + 1, needed below as a right-hand neighbour, reads
    // x[window + maxLag].
    for (std::size_t at = 0; at + window + maxLag < samples.size(); at += hop) {
        const float* x = samples.data() + at;
        double energy = 0;
        for (std::size_t i = 0; i < window; ++i) energy += static_cast<double>(x[i]) * x[i];
        if (10 * std::log10(energy / static_cast<double>(window) + 1e-20) < -40) {
            out.push_back(0);
            continue;
        }
        // The difference function and its cumulative mean normalisation.
        double running = 0;
        d[0] = 1;
        for (std::size_t lag = 1; lag <= maxLag + 1; ++lag) {
            double sum = 0;
            for (std::size_t i = 0; i < window; ++i) {
                const double diff = static_cast<double>(x[i]) - x[i + lag];
                sum += diff * diff;
            }
            running += sum;
            // Each difference is divided by the mean of those up to this lag, so the threshold
            // below does not depend on loudness.
            d[lag] = running > 0 ? sum * static_cast<double>(lag) / running : 1;
        }
        std::size_t best = 0;
        for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
            // The first dip wins, followed down to its lowest point; multiples of the period dip
            // too, and would give a pitch an octave or more too low.
            if (d[lag] < 0.15) {
                while (lag + 1 <= maxLag && d[lag + 1] < d[lag]) ++lag;
                best = lag;
                break;
            }
        }
        if (best == 0) {
            out.push_back(0);
            continue;
        }
        // Parabolic interpolation between the neighbouring lags.
        const double a = d[best - 1], b = d[best], c = d[best + 1];
        const double denom = a - 2 * b + c;
        // With a = 0.2, b = 0.1, c = 0.14 the lag moves by 0.5 * 0.06 / 0.14, about 0.21 of a
        // sample.
        const double lag = static_cast<double>(best) + (denom != 0 ? 0.5 * (a - c) / denom : 0);
        out.push_back(rate / lag);
    }
    return out;
}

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
        // Counted in frames back from the last voiced one; a start before the track is clamped to
        // 0 below.
        const auto a = static_cast<long long>(end) - static_cast<long long>(std::lround(fromSec / kPitchHop));
        const auto b = static_cast<long long>(end) - static_cast<long long>(std::lround(toSec / kPitchHop));
        for (long long i = std::max(0LL, a); i < b; ++i)
            if (track[static_cast<std::size_t>(i)] > 0) v.push_back(track[static_cast<std::size_t>(i)]);
        return median(v);
    };
    const double last = stretch(0.10, 0.0), before = stretch(0.60, 0.35);
    // In semitones, negative for a fall: 200 Hz down to 100 Hz gives -12.
    return 12 * std::log2(last / before);
}

}  // namespace cb
