/*
 * Measures sound on plain sample vectors and compares word lists, with no state kept between
 * calls. The sound measures work in 10 ms steps and give decibels or sample positions. For the
 * word error rate, both texts must first pass through comparableWords, because wordErrors compares
 * the words exactly.
 */
#include "tools/speech-report/measures.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "tools/speech-report/word_forms.h"

namespace sr {

// Tests whole 10 ms windows by their mean power, 441 samples at 44,100 Hz; a shorter rest at the
// end is ignored. Quiet windows between louder ones stay inside the span. If none exceeds the
// floor, first and last both equal the given `to`.
Sounding soundingSpan(const std::vector<float>& samples, int rate, long long from, long long to, double floorDb) {
    const auto w = static_cast<long long>(0.010 * rate);
    Sounding s{to, to};
    bool any = false;
    to = std::min<long long>(to, static_cast<long long>(samples.size()));
    for (long long at = std::max(0LL, from); at + w <= to; at += w) {
        double sum = 0;
        for (long long i = at; i < at + w; ++i)
            sum += static_cast<double>(samples[static_cast<std::size_t>(i)]) * samples[static_cast<std::size_t>(i)];
        if (10 * std::log10(sum / static_cast<double>(w) + 1e-20) <= floorDb) continue;
        if (!any) s.first = at;
        any = true;
        s.last = at + w;
    }
    return s;
}

// Correlates 40 ms with the same stretch one pitch period later. Entry k of `track` must belong to
// the time k * 10 ms; unvoiced frames and those too near the end add no value.
std::vector<double> harmonicity(const std::vector<float>& samples, int rate, const std::vector<double>& track) {
    const auto hop = static_cast<std::size_t>(0.010 * rate), window = static_cast<std::size_t>(0.040 * rate);
    std::vector<double> out;
    for (std::size_t k = 0; k < track.size(); ++k) {
        if (track[k] <= 0) continue;
        const auto period = static_cast<std::size_t>(std::lround(rate / track[k]));
        const std::size_t at = k * hop;
        if (period < 2 || at + window + period + 2 > samples.size()) continue;
        double best = 0;
        // The true period is rarely a whole number of samples: 220 Hz at 44,100 is 200.45, so lags
        // 199 to 201 are tried.
        for (std::size_t lag = period - 1; lag <= period + 1; ++lag) {
            double xy = 0, xx = 0, yy = 0;
            for (std::size_t i = at; i < at + window; ++i) {
                const double x = samples[i], y = samples[i + lag];
                xy += x * y;
                xx += x * x;
                yy += y * y;
            }
            if (xx > 0 && yy > 0) best = std::max(best, xy / std::sqrt(xx * yy));
        }
        // The clamp limits the result to about ±60 dB and avoids a division by zero; r = 0.9 gives
        // 9.5 dB.
        const double r = std::clamp(best, 1e-6, 1 - 1e-6);
        out.push_back(10 * std::log10(r / (1 - r)));
    }
    return out;
}

double largestStep(const std::vector<float>& samples) {
    double step = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        step = std::max(step, std::fabs(static_cast<double>(samples[i]) - samples[i - 1]));
    return 20 * std::log10(step + 1e-12);
}

std::vector<std::string> comparableWords(const std::string& text) {
    std::vector<std::string> out;
    std::string w;
    // A common spelling may hold several words, which are split here so that each counts singly.
    auto put = [&](const std::string& word) {
        std::size_t at = 0;
        for (std::size_t space; (space = word.find(' ', at)) != std::string::npos; at = space + 1)
            out.push_back(word.substr(at, space - at));
        out.push_back(word.substr(at));
    };
    // The added space flushes the last word.
    for (unsigned char c : text + " ") {
        if (std::isalnum(c) || c == '\'') {
            w += static_cast<char>(std::tolower(c));
        } else if (!w.empty()) {
            while (!w.empty() && w.back() == '\'') w.pop_back();
            while (!w.empty() && w.front() == '\'') w.erase(0, 1);
            if (!w.empty()) put(commonSpelling(w));
            w.clear();
        }
    }
    return joinContractions(out);
}

// Edit distance with two rows: row[j] is the cost of turning the first i - 1 reference words into
// the first j heard ones. "a b c" against "a c" costs 1; extra heard words can push the count
// above the reference length.
int wordErrors(const std::vector<std::string>& ref, const std::vector<std::string>& hyp) {
    std::vector<int> row(hyp.size() + 1), next(hyp.size() + 1);
    for (std::size_t j = 0; j <= hyp.size(); ++j) row[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= ref.size(); ++i) {
        next[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= hyp.size(); ++j)
            next[j] = std::min({row[j] + 1, next[j - 1] + 1, row[j - 1] + (ref[i - 1] == hyp[j - 1] ? 0 : 1)});
        std::swap(row, next);
    }
    return row[hyp.size()];
}

}  // namespace sr
