/*
 * Turns a directory of numbered text files into grammar topics, one for each panel. A file is read
 * in a single pass: a 'slide:' line opens a slide, and the keys after it fill that slide until the
 * next one opens. Limits that a single line can break are checked as it is read, and rules about
 * the whole topic after the loop. Every violation throws, so a caller gets the complete set of
 * topics or none.
 */
#include "tools/coursebuild/grammar_sources.h"

#include <fstream>

#include "grammar/board_table.h"
#include "grammar/deck_table.h"
#include "tools/coursebuild/course_sources.h"
#include "tools/coursebuild/source_text.h"

namespace cb {
namespace fs = std::filesystem;

namespace {

// The error messages below spell these limits out in words, so a change here needs the messages
// changed too.
constexpr std::size_t kMaxColumns = 3, kMaxRows = 6, kMaxExamples = 4;

GrammarTopic readTopic(const fs::path& file, int number) {
    std::ifstream in(file);
    if (!in) throw SourceError(file.string() + ": missing (the grammar topic of panel " + std::to_string(number) + ")");
    GrammarTopic t;
    t.file = file;
    t.number = number;
    std::string raw;
    int line = 0;
    // Captures the line counter by reference, so it reports the line being read when it is called.
    // It always throws, and the code after each check relies on that.
    auto fail = [&](const std::string& what) {
        throw SourceError(file.string() + ":" + std::to_string(line) + ": " + what);
    };
    while (std::getline(in, raw)) {
        ++line;
        const std::string s = trim(raw);
        if (s.empty() || s[0] == '#') continue;
        // Only the first colon separates, so a text may hold more: "say: Look: a cat" gives the
        // key "say" and the text "Look: a cat".
        const std::size_t colon = s.find(':');
        if (colon == std::string::npos) fail("expected 'key: text'");
        const std::string key = s.substr(0, colon), value = trim(s.substr(colon + 1));
        if (value.empty()) fail("'" + key + ":' needs a text");
        if (key == "title") {
            t.title = value;
            continue;
        }
        if (key == "subtitle") {
            t.subtitle = value;
            continue;
        }
        if (key == "slide") {
            t.slides.push_back({});
            t.slides.back().line = line;
            t.slides.back().heading = value;
            continue;
        }
        // Past this check back() is valid. Title and subtitle are handled above it, so they may
        // stand anywhere in the file, and a repeated one replaces the earlier.
        if (t.slides.empty()) fail("'" + key + ":' before the first 'slide:'");
        GrammarSlide& sl = t.slides.back();
        if (key == "rule") {
            sl.rule = value;
        } else if (key == "table") {
            sl.tableHead = barFields(value);
            if (sl.tableHead.size() < 2 || sl.tableHead.size() > kMaxColumns) fail("a table has 2 or 3 columns");
        } else if (key == "row") {
            if (sl.tableHead.empty()) fail("'row:' before the slide's 'table:'");
            sl.rows.push_back(barFields(value));
            if (sl.rows.back().size() != sl.tableHead.size()) fail("a row needs as many cells as the table's head");
            // Counted after the push, so the sixth row passes and the seventh throws.
            if (sl.rows.size() > kMaxRows) fail("a table has at most 6 rows");
        } else if (key == "example") {
            sl.examples.push_back(value);
            if (sl.examples.size() > kMaxExamples) fail("a slide has at most 4 examples");
        } else if (key == "say" || key == "repeat" || key == "ask" || key == "close") {
            // Looking at the last line is enough: once a closing line is in, only further closing
            // lines get past this check.
            const bool closed = !sl.narration.empty() && sl.narration.back().kind == LineKind::Close;
            if (closed && key != "close")
                fail("'" + key + ":' after the slide's closing line; the closing lines come last");
            NarrationLine n{line, value, LineKind::Say, {}};
            if (key == "repeat") n.kind = LineKind::Repeat;
            if (key == "close") n.kind = LineKind::Close;
            if (key == "ask") {
                const std::vector<std::string> f = barFields(value);
                if (f.size() != 2 || f[0].empty() || f[1].empty())
                    fail("'ask:' needs a cue and its answer: CUE | ANSWER");
                // The cue alone becomes the spoken text, in place of the whole "CUE | ANSWER"
                // value stored above.
                n = {line, f[0], LineKind::Ask, f[1]};
            }
            sl.narration.push_back(std::move(n));
        } else {
            fail("unknown key '" + key +
                 "' (title, subtitle, slide, rule, table, row, example, say, repeat, ask, close)");
        }
    }
    // The deck's count includes its title slide, which has no 'slide:' line here: a deck of 5
    // slides needs 4 of them.
    const int want = lp::grammar::deck(lp::grammar::panel(number).stage).slides - 1;
    if (t.title.empty()) throw SourceError(file.string() + ": 'title:' is missing");
    if (static_cast<int>(t.slides.size()) != want)
        throw SourceError(file.string() + ": has " + std::to_string(t.slides.size()) + " slides; its deck has " +
                          std::to_string(want) + " content slides");
    for (const GrammarSlide& sl : t.slides) {
        bool repeats = false;
        for (const NarrationLine& n : sl.narration) repeats = repeats || n.repeat();
        if (!repeats)
            throw SourceError(file.string() + ":" + std::to_string(sl.line) + ": slide '" + sl.heading +
                              "' needs at least one 'repeat:' line");
    }
    const GrammarSlide& last = t.slides.back();
    if (last.narration.empty() || last.narration.back().kind != LineKind::Close)
        throw SourceError(file.string() + ":" + std::to_string(last.line) + ": slide '" + last.heading +
                          "', the topic's last, needs a 'close:' line to end the topic");
    return t;
}

}  // namespace

// Topics come back in panel order, so panel k is at index k - 1. The first bad file ends the
// reading.
std::vector<GrammarTopic> readGrammar(const fs::path& dir) {
    std::vector<GrammarTopic> topics;
    for (int k = 1; k <= lp::grammar::kPanels; ++k) topics.push_back(readTopic(dir / (std::to_string(k) + ".txt"), k));
    return topics;
}

}  // namespace cb
