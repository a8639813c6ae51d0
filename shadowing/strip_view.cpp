/*
 * Resamples the speaker's melody into one dot frame a column, puts the aligned take on the same
 * columns and places the word marks. The model's curve sets the time axis, so when it is empty the
 * strip comes out blank.
 */
#include "shadowing/strip_view.h"

#include <algorithm>
#include <cmath>

#include "melody/align.h"

namespace lp::shadowing {

namespace {

// A model frame farther than this from a column's time leaves the column
// without a dot: the speaker is not voiced there.
constexpr double kNearest = 0.03;

// A pitch of 0 semitones lands on row kRange; pitches beyond the range are clamped to the edge
// rows.
int rowFrame(double semitones) {
    const int row = static_cast<int>(std::lround(semitones + kRange));
    return 2 + std::clamp(row, 0, kRows - 1);
}

}  // namespace

StripView stripView(const MelodyDef& model, const melody::Curve& take) {
    StripView v;
    v.model.fill(kOffFrame);
    v.take.fill(kOffFrame);
    const melody::Curve m = melody::relativeCurve(model.hz, model.hop);
    if (m.empty()) return v;
    const double start = m.seconds.front(), span = m.seconds.back() + model.hop - start;
    const std::vector<melody::Step> path = melody::align(m, take);
    const std::vector<double> takeAt = path.empty() ? std::vector<double>{} : melody::takeAtModel(m, take, path);
    int met = 0, shown = 0;
    for (int c = 0; c < kColumns; ++c) {
        // Columns are sampled at their centres: with a span of 2 seconds and 40 columns, column 0
        // looks 0.025 seconds after start.
        const double t = start + (c + 0.5) * span / kColumns;
        const auto it = std::lower_bound(m.seconds.begin(), m.seconds.end(), t);
        std::size_t i = static_cast<std::size_t>(it - m.seconds.begin());
        // lower_bound gives the first frame at or after t; the one before wins only if strictly
        // nearer, and past the end the last is taken.
        if (i == m.size() || (i > 0 && t - m.seconds[i - 1] < m.seconds[i] - t)) --i;
        if (std::abs(m.seconds[i] - t) > kNearest) continue;
        v.model[static_cast<std::size_t>(c)] = rowFrame(m.semitones[i]);
        ++shown;
        if (!takeAt.empty()) {
            v.take[static_cast<std::size_t>(c)] = rowFrame(takeAt[i]);
            ++met;
        }
    }
    v.alignedShare = shown ? static_cast<double>(met) / shown : 0;
    for (const MelodyWord& w : model.words) {
        if (v.words.size() == static_cast<std::size_t>(kWords)) break;
        const int column = static_cast<int>(std::floor((w.seconds - start) / span * kColumns));
        v.words.push_back({w.text, 2 + std::clamp(column, 0, kColumns - 1)});
    }
    return v;
}

}  // namespace lp::shadowing
