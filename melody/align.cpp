#include "melody/align.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace melody {

namespace {

// Semitones of cost for a pair standing the whole of the sentence apart in
// relative time.
constexpr double kTimeWeight = 4;

std::vector<double> relativeTimes(const Curve& c) {
    std::vector<double> t(c.size());
    const double span = c.seconds.back() - c.seconds.front();
    for (std::size_t i = 0; i < c.size(); ++i) t[i] = span > 0 ? (c.seconds[i] - c.seconds.front()) / span : 0;
    return t;
}

enum Move : std::uint8_t { Both, ModelOnly, TakeOnly };

}  // namespace

std::vector<Step> align(const Curve& model, const Curve& take) {
    if (model.empty() || take.empty()) return {};
    const std::size_t n = model.size(), m = take.size();
    const auto tm = relativeTimes(model), tt = relativeTimes(take);
    // One row of accumulated costs at a time; the moves are kept to trace
    // the path back.
    std::vector<std::uint8_t> moves(n * m);
    std::vector<double> prev(m), cur(m);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < m; ++j) {
            const double local =
                std::abs(model.semitones[i] - take.semitones[j]) + kTimeWeight * std::abs(tm[i] - tt[j]);
            double best = 0;
            Move move = Both;
            if (i == 0 && j == 0) {
                best = 0;
            } else if (i == 0) {
                best = cur[j - 1], move = TakeOnly;
            } else if (j == 0) {
                best = prev[j], move = ModelOnly;
            } else {
                best = prev[j - 1];
                if (prev[j] < best) best = prev[j], move = ModelOnly;
                if (cur[j - 1] < best) best = cur[j - 1], move = TakeOnly;
            }
            cur[j] = best + local;
            moves[i * m + j] = move;
        }
        std::swap(prev, cur);
    }
    std::vector<Step> path;
    std::size_t i = n - 1, j = m - 1;
    for (;;) {
        path.push_back({i, j});
        if (i == 0 && j == 0) break;
        switch (moves[i * m + j]) {
            case Both:
                --i, --j;
                break;
            case ModelOnly:
                --i;
                break;
            case TakeOnly:
                --j;
                break;
        }
    }
    std::reverse(path.begin(), path.end());
    return path;
}

std::vector<double> takeAtModel(const Curve& model, const Curve& take, const std::vector<Step>& path) {
    std::vector<double> sum(model.size(), 0.0);
    std::vector<int> count(model.size(), 0);
    for (const Step& s : path) {
        sum[s.model] += take.semitones[s.take];
        ++count[s.model];
    }
    for (std::size_t i = 0; i < sum.size(); ++i) sum[i] = count[i] ? sum[i] / count[i] : 0;
    return sum;
}

}  // namespace melody
