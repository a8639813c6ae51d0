/*
 * Cuts a dialogue line into sentences and decides how each one ends. splitSentences walks the line
 * once and hands every piece to tuneOf, which looks at the final mark first and at the words only
 * for a question.
 */
#include "tools/coursebuild/sentences.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

namespace cb {

namespace {

std::string trimmed(const std::string& s) {
    const auto a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// The words of a sentence, lower case, without the punctuation round them.
std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) {
        std::string clean;
        // Unsigned, because isalpha and tolower are undefined for the negative values a plain char
        // can have.
        for (unsigned char c : w)
            if (std::isalpha(c) || c == '\'') clean += static_cast<char>(std::tolower(c));
        if (!clean.empty()) out.push_back(clean);
    }
    return out;
}

}  // namespace

std::vector<SpokenSentence> splitSentences(const std::string& line) {
    std::vector<SpokenSentence> out;
    std::size_t from = 0;
    auto add = [&](std::size_t to) {
        std::string piece = trimmed(line.substr(from, to - from));
        if (!piece.empty()) out.push_back({piece, tuneOf(piece)});
        from = to;
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '.' && line[i] != '!' && line[i] != '?') continue;
        std::size_t end = i + 1;
        while (end < line.size() && (line[end] == '"' || line[end] == '\'' || line[end] == ')')) ++end;
        // In "Hello! Is it 3.5?" the cut falls after "Hello!"; the point in 3.5 has no blank
        // behind it, and the last sentence is left to the call after the loop.
        if (end < line.size() && line[end] == ' ') add(end);
    }
    add(line.size());
    return out;
}

Tune tuneOf(const std::string& sentence) {
    const std::string s = trimmed(sentence);
    if (s.empty() || s.back() != '?') return Tune::Statement;
    static const std::set<std::string> openers{"and", "so", "now", "oh", "sorry", "hello", "well", "no", "then", "but"};
    static const std::set<std::string> questionWords{"what",  "what's", "where", "where's", "when", "who",
                                                     "who's", "why",    "which", "whose",   "how",  "how's"};
    const std::vector<std::string> w = words(s);
    std::size_t i = 0;
    while (i < w.size() && openers.count(w[i])) ++i;
    // "And where is it?" skips "and" and falls at "where". With openers alone, as in "Oh?", the
    // index reaches the end and the question rises.
    if (i < w.size() && questionWords.count(w[i])) return Tune::Falling;
    // Compares whole words, so "for" does not count as "or".
    if (std::find(w.begin(), w.end(), "or") != w.end()) return Tune::Falling;
    return Tune::Rising;
}

}  // namespace cb
