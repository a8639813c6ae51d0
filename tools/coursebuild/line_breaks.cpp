#include "tools/coursebuild/line_breaks.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <string_view>

#include "tools/coursebuild/text_measure.h"

namespace cb {
namespace {

std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at <= s.size()) {
        std::size_t sp = s.find(' ', at);
        if (sp == std::string::npos) sp = s.size();
        if (sp > at) out.push_back(s.substr(at, sp - at));
        at = sp + 1;
    }
    return out;
}

std::string lower(std::string w) {
    for (char& c : w)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return w;
}

// The word without the closing quotes and brackets after it.
std::string_view bare(std::string_view w) {
    while (!w.empty() && (w.back() == '"' || w.back() == '\'' || w.back() == ')')) w.remove_suffix(1);
    if (w.size() >= 3 && (w.substr(w.size() - 3) == "\u201d" || w.substr(w.size() - 3) == "\u2019")) w.remove_suffix(3);
    return w;
}

// Words a line must not end on: they lean on the word after them.
bool leansForward(const std::string& w) {
    static constexpr std::array<std::string_view, 58> kWords{
        // articles and determiners
        "a", "an", "the", "my", "your", "his", "our", "their", "its", "some", "any", "every", "no",
        // prepositions
        "to", "of", "in", "on", "at", "for", "with", "from", "by", "about", "into", "onto", "over", "under", "after",
        "near", "behind", "between", "through", "across", "without", "during",
        // auxiliaries
        "am", "is", "are", "was", "were", "be", "been", "have", "has", "had", "do", "does", "did", "will", "would",
        "can", "could", "shall", "should", "may", "might", "must", "i'm"};
    const std::string l = lower(w);
    return std::find(kWords.begin(), kWords.end(), l) != kWords.end();
}

bool capital(const std::string& x) { return x[0] >= 'A' && x[0] <= 'Z' && x != "I" && x.rfind("I'", 0) != 0; }

// What a break after word `last`, before word `next`, costs. The kinds of
// break are tiers far enough apart that evenness (under 1) only chooses
// within a tier: a sentence's end, then a comma, then before a joining word,
// then anywhere else; a break the rules forbid costs most.
constexpr double kForbidden = 20;
double breakCost(const std::string& last, const std::string& next) {
    static constexpr std::array<std::string_view, 22> kStarters{
        "and",   "but",  "or",   "so", "because", "when", "if",   "that", "which", "who",   "where",
        "while", "than", "then", "to", "for",     "with", "from", "at",   "in",    "until", "before"};
    static constexpr std::array<std::string_view, 4> kTitles{"Mr.", "Mrs.", "Dr.", "Ms."};
    const std::string_view b = bare(last);
    const char end = b.empty() ? ' ' : b.back();
    if (std::find(kTitles.begin(), kTitles.end(), b) != kTitles.end()) return kForbidden;
    if (end == '.' || end == '!' || end == '?') return 0;
    if (end == ',' || end == ';' || end == ':') return 1;
    // Inside a name ("Green Park", "Dr Patel"), whose words keep together.
    if ((capital(last) && capital(next)) || leansForward(last)) return kForbidden;
    if (std::find(kStarters.begin(), kStarters.end(), lower(next)) != kStarters.end()) return 2;
    return 3;
}

}  // namespace

std::vector<std::string> balancedLines(const std::string& s, double size, double width, bool bold) {
    const std::vector<std::string> w = words(s);
    // Measured widths of the lines made of words [from, to).
    std::map<std::pair<std::size_t, std::size_t>, double> measured;
    auto join = [&](std::size_t from, std::size_t to) {
        std::string line;
        for (std::size_t i = from; i < to; ++i) line += (i > from ? " " : "") + w[i];
        return line;
    };
    auto lineWidth = [&](std::size_t from, std::size_t to) {
        auto [it, fresh] = measured.try_emplace({from, to}, 0.0);
        if (fresh) it->second = textWidth(join(from, to), size, bold);
        return it->second;
    };
    // A hair inside the box, so that rounding in the player cannot wrap a
    // line that only just fits.
    const double room = width - 1;
    if (w.empty() || lineWidth(0, w.size()) <= room) return {s};

    auto linesOf = [&](std::vector<std::size_t> breaks) {
        std::vector<std::string> out;
        std::size_t from = 0;
        breaks.push_back(w.size());
        for (std::size_t to : breaks) {
            out.push_back(join(from, to));
            from = to;
        }
        return out;
    };
    // The fewest lines that hold it, then the breaks that cost least: the
    // tier of each break plus the unevenness of the lines. Past four lines
    // (a paragraph, not a sentence) the search would take too long: there
    // the breaks cost their tier plus the square of each line's slack.
    // A line more is better than a break the rules forbid.
    for (std::size_t lines = 2; lines <= std::min<std::size_t>(w.size(), 4); ++lines) {
        double best = std::numeric_limits<double>::infinity();
        std::vector<std::size_t> bestBreaks, breaks(lines - 1);
        auto search = [&](auto&& self, std::size_t k, std::size_t from, double cost, double widest,
                          double narrowest) -> void {
            if (k == lines - 1) {
                const double last = lineWidth(from, w.size());
                if (last > room) return;
                const double alone = w.size() - from == 1 ? kForbidden : 0;
                const double total = cost + alone + (std::max(widest, last) - std::min(narrowest, last)) / width;
                if (total < best) best = total, bestBreaks = breaks;
                return;
            }
            for (std::size_t to = from + 1; to < w.size(); ++to) {
                const double lw = lineWidth(from, to);
                if (lw > room && to > from + 1) break;
                breaks[k] = to;
                self(self, k + 1, to, cost + breakCost(w[to - 1], w[to]), std::max(widest, lw),
                     std::min(narrowest, lw));
            }
        };
        search(search, 0, 0, 0, 0, std::numeric_limits<double>::infinity());
        if (!bestBreaks.empty() && best < kForbidden) return linesOf(bestBreaks);
    }
    // cost[i]: the least cost of setting words [i, n); next[i] where the
    // line starting at i ends.
    const std::size_t n = w.size();
    std::vector<double> cost(n + 1, std::numeric_limits<double>::infinity());
    std::vector<std::size_t> next(n + 1, n);
    cost[n] = 0;
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t to = i + 1; to <= n; ++to) {
            const double lw = lineWidth(i, to);
            if (lw > room && to > i + 1) break;
            const double slack = (room - std::min(lw, room)) / width;
            const double c =
                to == n ? (to - i == 1 ? kForbidden : 0) : cost[to] + breakCost(w[to - 1], w[to]) + 4 * slack * slack;
            if (c < cost[i]) cost[i] = c, next[i] = to;
        }
    std::vector<std::size_t> breaks;
    for (std::size_t i = next[0]; i < n; i = next[i]) breaks.push_back(i);
    return linesOf(breaks);
}

std::string brokenText(const std::string& s, double size, double width, bool bold) {
    std::string out;
    bool first = true;
    std::size_t at = 0;
    while (at <= s.size()) {
        std::size_t nl = s.find('\n', at);
        if (nl == std::string::npos) nl = s.size();
        for (const std::string& line : balancedLines(s.substr(at, nl - at), size, width, bold)) {
            out += (first ? "" : "\n") + line;
            first = false;
        }
        at = nl + 1;
    }
    return out;
}

}  // namespace cb
