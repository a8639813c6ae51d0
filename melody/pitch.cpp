#include "melody/pitch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace melody {

namespace {

// The analysis runs at about 8 kHz: a voice's fundamental lies far below it,
// and the difference function's cost falls with the square of the rate.
constexpr double kAnalysisRate = 8000;
// A window quieter than this (dB of full scale, RMS) is not voiced.
constexpr double kQuietDb = -45;
// A dip of the normalised difference function below this is a candidate
// period; the frame is voiced when its best candidate lies below kVoiced.
constexpr float kCandidate = 0.5F;
constexpr float kVoiced = 0.25F;
constexpr std::size_t kMaxCandidates = 6;
// The path through the candidates: a jump of an octave between neighbouring
// frames costs this much (a real voice glides; an octave error jumps), and a
// longer period than the frame's shortest good one costs kLongerPeriod per
// octave (the multiples of the period dip as deeply as the period itself).
constexpr double kOctaveJump = 0.6;
constexpr double kLongerPeriod = 0.12;
constexpr float kGoodDip = 0.15F;
// Voiced stretches shorter than this many frames are noise.
constexpr std::size_t kShortestRun = 3;

struct Candidate {
    double hz;
    float dip;  // the normalised difference at the period
};
using Candidates = std::array<Candidate, kMaxCandidates>;

struct Frame {
    Candidates c{};
    std::size_t count = 0;  // 0: not voiced
};

// A Hann-windowed sinc low-pass at the new Nyquist frequency, then every
// factor-th sample.
std::vector<float> decimate(const float* x, std::size_t n, int factor) {
    if (factor == 1) return {x, x + n};
    const int half = 4 * factor;
    std::vector<float> taps(static_cast<std::size_t>(2 * half + 1));
    double sum = 0;
    for (int k = -half; k <= half; ++k) {
        const double t = static_cast<double>(k) / factor;
        const double sinc = k == 0 ? 1 : std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
        const double hann = 0.5 + 0.5 * std::cos(std::numbers::pi * k / (half + 1));
        taps[static_cast<std::size_t>(k + half)] = static_cast<float>(sinc * hann);
        sum += sinc * hann;
    }
    for (float& t : taps) t = static_cast<float>(t / sum);
    std::vector<float> y(n / static_cast<std::size_t>(factor));
    for (std::size_t o = 0; o < y.size(); ++o) {
        const auto centre = static_cast<long long>(o) * factor;
        float acc = 0;
        for (int k = -half; k <= half; ++k) {
            const long long i = centre + k;
            if (i >= 0 && i < static_cast<long long>(n)) acc += taps[static_cast<std::size_t>(k + half)] * x[i];
        }
        y[o] = acc;
    }
    return y;
}

// The sum of a[i] * b[i]: four running sums, so that the additions do not
// wait on one another.
float dot(const float* a, const float* b, std::size_t n) {
    float s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        s0 += a[i] * b[i];
        s1 += a[i + 1] * b[i + 1];
        s2 += a[i + 2] * b[i + 2];
        s3 += a[i + 3] * b[i + 3];
    }
    for (; i < n; ++i) s0 += a[i] * b[i];
    return (s0 + s1) + (s2 + s3);
}

// The candidate periods of one window (YIN's cumulative-mean-normalised
// difference function), each refined between its neighbouring lags.
Frame analyse(const float* x, std::size_t window, std::size_t minLag, std::size_t maxLag, double rate,
              std::vector<float>& d) {
    Frame f;
    double e0 = 0;
    for (std::size_t i = 0; i < window; ++i) e0 += static_cast<double>(x[i]) * x[i];
    if (10 * std::log10(e0 / static_cast<double>(window) + 1e-20) < kQuietDb) return f;
    double eLag = e0, running = 0;
    d[0] = 1;
    for (std::size_t lag = 1; lag <= maxLag + 1; ++lag) {
        eLag += static_cast<double>(x[lag + window - 1]) * x[lag + window - 1] -
                static_cast<double>(x[lag - 1]) * x[lag - 1];
        const double diff = std::max(0.0, e0 + eLag - 2.0 * dot(x, x + lag, window));
        running += diff;
        d[lag] = running > 0 ? static_cast<float>(diff * static_cast<double>(lag) / running) : 1.0F;
    }
    for (std::size_t lag = std::max<std::size_t>(minLag, 2); lag <= maxLag; ++lag) {
        if (!(d[lag] < kCandidate && d[lag] <= d[lag - 1] && d[lag] < d[lag + 1])) continue;
        const double a = d[lag - 1], b = d[lag], c = d[lag + 1];
        const double denom = a - 2 * b + c;
        const double shift = denom > 0 ? std::clamp(0.5 * (a - c) / denom, -0.5, 0.5) : 0.0;
        const Candidate cand{rate / (static_cast<double>(lag) + shift), d[lag]};
        if (f.count < kMaxCandidates) {
            f.c[f.count++] = cand;
        } else {
            auto worst = std::max_element(f.c.begin(), f.c.end(), [](auto& l, auto& r) { return l.dip < r.dip; });
            if (cand.dip < worst->dip) *worst = cand;
        }
    }
    const auto best = std::min_element(f.c.begin(), f.c.begin() + static_cast<long>(f.count),
                                       [](auto& l, auto& r) { return l.dip < r.dip; });
    if (f.count == 0 || best->dip >= kVoiced) f.count = 0;
    return f;
}

double localCost(const Frame& f, std::size_t k) {
    // The highest frequency among the good dips is the period's first dip.
    double firstHz = 0;
    for (std::size_t i = 0; i < f.count; ++i)
        if (f.c[i].dip < kGoodDip) firstHz = std::max(firstHz, f.c[i].hz);
    if (firstHz == 0) firstHz = f.c[k].hz;
    const double longer = std::max(0.0, std::log2(firstHz / f.c[k].hz));
    return f.c[k].dip + kLongerPeriod * longer;
}

// The cheapest path through the candidates of frames [from, to), all voiced.
void choosePath(const std::vector<Frame>& frames, std::size_t from, std::size_t to, std::vector<double>& out) {
    const std::size_t n = to - from;
    std::vector<std::array<double, kMaxCandidates>> cost(n);
    std::vector<std::array<unsigned char, kMaxCandidates>> back(n);
    for (std::size_t k = 0; k < frames[from].count; ++k) cost[0][k] = localCost(frames[from], k);
    for (std::size_t t = 1; t < n; ++t) {
        const Frame& prev = frames[from + t - 1];
        const Frame& cur = frames[from + t];
        for (std::size_t k = 0; k < cur.count; ++k) {
            double best = HUGE_VAL;
            for (std::size_t j = 0; j < prev.count; ++j) {
                const double jump = std::abs(std::log2(cur.c[k].hz / prev.c[j].hz));
                const double c = cost[t - 1][j] + kOctaveJump * jump;
                if (c < best) {
                    best = c;
                    back[t][k] = static_cast<unsigned char>(j);
                }
            }
            cost[t][k] = best + localCost(cur, k);
        }
    }
    std::size_t k = 0;
    const Frame& last = frames[to - 1];
    for (std::size_t j = 1; j < last.count; ++j)
        if (cost[n - 1][j] < cost[n - 1][k]) k = j;
    for (std::size_t t = n; t-- > 0;) {
        out[from + t] = frames[from + t].c[k].hz;
        k = back[t][k];
    }
}

}  // namespace

std::vector<double> pitchTrack(const float* samples, std::size_t count, int rate) {
    if (rate < 8000) return {};
    const int factor = std::max(1, static_cast<int>(rate / kAnalysisRate));
    const double r = static_cast<double>(rate) / factor;
    const auto window = static_cast<std::size_t>(std::lround(kWindow * r));
    const auto minLag = static_cast<std::size_t>(std::floor(r / kHighestHz));
    const auto maxLag = static_cast<std::size_t>(std::ceil(r / kLowestHz));
    const std::vector<float> y = decimate(samples, count, factor);
    if (y.size() < window + maxLag + 2) return {};
    const double hop = kHop * r;
    std::vector<Frame> frames;
    std::vector<float> d(maxLag + 2);
    for (std::size_t k = 0;; ++k) {
        const auto at = static_cast<std::size_t>(std::lround(static_cast<double>(k) * hop));
        if (at + window + maxLag + 2 > y.size()) break;
        frames.push_back(analyse(y.data() + at, window, minLag, maxLag, r, d));
    }
    std::vector<double> out(frames.size(), 0.0);
    for (std::size_t from = 0; from < frames.size();) {
        if (frames[from].count == 0) {
            ++from;
            continue;
        }
        std::size_t to = from;
        while (to < frames.size() && frames[to].count > 0) ++to;
        if (to - from >= kShortestRun) choosePath(frames, from, to, out);
        from = to;
    }
    return out;
}

}  // namespace melody
