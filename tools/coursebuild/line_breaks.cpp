#include "tools/coursebuild/line_breaks.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

#include "tools/coursebuild/layout.h"

namespace cb {
namespace {

int codePoints(std::string_view s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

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

// What a break after word `last`, before word `next`, costs, as a share of
// the line's width: nothing at the end of a sentence, a little after a comma
// or before a word that starts a phrase, more inside a phrase, most inside
// a name.
double breakCost(const std::string& last, const std::string& next) {
    static constexpr std::array<std::string_view, 22> kStarters{
        "and",   "but",  "or",   "so", "because", "when", "if",   "that", "which", "who",   "where",
        "while", "than", "then", "to", "for",     "with", "from", "at",   "in",    "until", "before"};
    // Inside a name ("Green Park", "Dr Patel"), whose words keep together.
    auto capital = [](const std::string& x) { return x[0] >= 'A' && x[0] <= 'Z' && x != "I" && x.rfind("I'", 0) != 0; };
    const char end = last.back();
    if (end == '.' || end == '!' || end == '?') return 0;
    if (end == ',' || end == ';' || end == ':') return 0.08;
    if (capital(last) && capital(next)) return 0.6;
    if (std::find(kStarters.begin(), kStarters.end(), lower(next)) != kStarters.end()) return 0.18;
    return 0.35;
}

}  // namespace

std::vector<std::string> balancedLines(const std::string& s, double size, double width) {
    const std::vector<std::string> w = words(s);
    const double advance = layout::kAdvance * size;
    // Lines are measured a little short of the box, since the advance is an
    // average: a line the box only just holds must not wrap once more.
    const double room = width * 0.92;
    std::vector<double> prefix{0};  // width of words [0, i) with their spaces
    for (const std::string& x : w) prefix.push_back(prefix.back() + (codePoints(x) + 1) * advance);
    auto lineWidth = [&](std::size_t from, std::size_t to) { return prefix[to] - prefix[from] - advance; };
    if (w.empty() || lineWidth(0, w.size()) <= room) return {s};

    // The fewest lines that hold it, then the breaks that cost least: the
    // unevenness of the lines plus the cost of each break.
    for (std::size_t lines = 2; lines <= w.size(); ++lines) {
        double best = std::numeric_limits<double>::infinity();
        std::vector<std::size_t> bestBreaks, breaks(lines - 1);
        auto search = [&](auto&& self, std::size_t k, std::size_t from, double cost, double widest,
                          double narrowest) -> void {
            if (k == lines - 1) {
                const double last = lineWidth(from, w.size());
                if (last > room) return;
                const double total = cost + (std::max(widest, last) - std::min(narrowest, last)) / width;
                if (total < best) best = total, bestBreaks = breaks;
                return;
            }
            for (std::size_t to = from + 1; to < w.size(); ++to) {
                const double lw = lineWidth(from, to);
                if (lw > room) break;
                breaks[k] = to;
                self(self, k + 1, to, cost + breakCost(w[to - 1], w[to]), std::max(widest, lw),
                     std::min(narrowest, lw));
            }
        };
        search(search, 0, 0, 0, 0, std::numeric_limits<double>::infinity());
        if (bestBreaks.empty()) continue;
        std::vector<std::string> out;
        std::size_t from = 0;
        bestBreaks.push_back(w.size());
        for (std::size_t to : bestBreaks) {
            std::string line;
            for (std::size_t i = from; i < to; ++i) line += (i > from ? " " : "") + w[i];
            out.push_back(line);
            from = to;
        }
        return out;
    }
    return {s};  // a single word wider than the box: it stays as it is
}

}  // namespace cb
