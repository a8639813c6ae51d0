// Every text of the bundled pack set as the player sets it (pango, the
// text's own style and box), and its line breaks read from the layout: none
// after an article, a preposition or an auxiliary; no word alone on a
// paragraph's last line; a two-line text breaks after a sentence's end where
// one fits, else after a comma where one fits; and a break of neither kind
// leaves neither line under a third of the other.

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/fonts.h"
#include "tests/course/course_data.h"

namespace lp::test {
namespace {

using LayoutPtr = std::unique_ptr<PangoLayout, void (*)(void*)>;

// The match is on the whole last word in lower case, punctuation included, so a line ending on
// "to" is caught and one ending on "to," is not. New entries must be lower case, and the array
// size must grow with them.
constexpr std::array<std::string_view, 33> kLeaning{
    "a",   "an",   "the",   "to",  "of",    "in",     "on",   "at",  "for",  "with",  "from",
    "by",  "is",   "are",   "was", "were",  "am",     "have", "has", "had",  "do",    "does",
    "did", "will", "would", "can", "could", "should", "must", "my",  "your", "their", "our"};

// Changes ASCII letters only; the bytes of other UTF-8 characters pass through as they are.
std::string lower(std::string_view w) {
    std::string s(w);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Runs of spaces give no empty words: "a  b" yields "a" and "b". After the last word sp is
// s.size(), so at moves past the end and the loop stops.
std::vector<std::string> wordsOf(std::string_view s) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < s.size()) {
        std::size_t sp = s.find(' ', at);
        if (sp == std::string_view::npos) sp = s.size();
        if (sp > at) out.emplace_back(s.substr(at, sp - at));
        at = sp + 1;
    }
    return out;
}

std::string trim(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return std::string(s);
}

// Looks behind closing quotes and brackets, so a word written late.") still counts as ending on a
// full stop. A word of nothing else gives a space, which neither test below accepts.
char endOf(const std::string& word) {
    std::string_view w = word;
    while (!w.empty() && (w.back() == '"' || w.back() == '\'' || w.back() == ')')) w.remove_suffix(1);
    return w.empty() ? ' ' : w.back();
}
bool sentenceEnd(const std::string& w) { return endOf(w) == '.' || endOf(w) == '!' || endOf(w) == '?'; }
bool commaEnd(const std::string& w) { return endOf(w) == ',' || endOf(w) == ';' || endOf(w) == ':'; }

class Setter {
public:
    // The context starts out null because the pack's fonts are registered first, in the body, and
    // only then is the context made.
    explicit Setter(const PackDef& pack) : context_(nullptr, g_object_unref) {
        registerPackFonts(pack);
        context_.reset(newTextContext());
    }
    // The lines of text as the player sets it in its style's box.
    std::vector<std::string> lines(const std::string& text, const TextStyle& style) {
        LayoutPtr layout(pango_layout_new(context_.get()), g_object_unref);
        setTextStyle(layout.get(), style, style.width);
        pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
        std::vector<std::string> out;
        // The list belongs to the layout, so each line is copied out before the layout is
        // released. start_index and length count bytes, as substr does. A wrapped line can still
        // hold the space it broke at, hence the trim.
        for (GSList* l = pango_layout_get_lines_readonly(layout.get()); l; l = l->next) {
            auto* line = static_cast<PangoLayoutLine*>(l->data);
            out.push_back(trim(std::string_view(text).substr(static_cast<std::size_t>(line->start_index),
                                                             static_cast<std::size_t>(line->length))));
        }
        return out;
    }
    double width(const std::string& text, const TextStyle& style) {
        LayoutPtr layout(pango_layout_new(context_.get()), g_object_unref);
        setTextStyle(layout.get(), style, 0);
        pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
        PangoRectangle r;
        // Takes the logical extents, not the ink, and divides by PANGO_SCALE to get from Pango
        // units to those of style.width, which faultOf compares it with.
        pango_layout_get_extents(layout.get(), nullptr, &r);
        return static_cast<double>(r.width) / PANGO_SCALE;
    }

private:
    std::unique_ptr<PangoContext, void (*)(void*)> context_;
};

struct Text {
    std::string where;
    // Points into the pack's own items, so the pack must outlive the list.
    const TextGraphic* graphic;
};

std::vector<Text> everyText(const PackDef& pack) {
    std::vector<Text> out;
    auto take = [&](const std::string& symbol, const std::vector<Item>& items) {
        for (const Item& it : items)
            if (const auto* t = std::get_if<TextGraphic>(&it.graphic)) out.push_back({symbol, t});
    };
    for (const auto& [name, def] : pack.symbols) {
        take(name, def.items);
        take(name, def.looks.up);
        take(name, def.looks.over);
        take(name, def.looks.down);
    }
    return out;
}

// What is wrong with the breaks of one paragraph set on `lines`, or "".
std::string faultOf(Setter& set, const TextStyle& style, const std::vector<std::string>& lines) {
    // The last line is left out, since its last word ends the paragraph and not a break.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const auto words = wordsOf(lines[i]);
        if (!words.empty() && std::find(kLeaning.begin(), kLeaning.end(), lower(words.back())) != kLeaning.end())
            return "a line ends on '" + words.back() + "'";
    }
    if (lines.size() >= 2 && wordsOf(lines.back()).size() == 1) return "one word alone on the last line";
    if (lines.size() != 2) return "";
    std::vector<std::string> all = wordsOf(lines[0]);
    // The number of words on the first line, so all[cut - 1] is the word just before the break.
    const std::size_t cut = all.size();
    for (const std::string& w : wordsOf(lines[1])) all.push_back(w);
    // Tells whether both lines stay within the box if the second one starts at word at. Words are
    // joined by single spaces, with none before the first word of either line.
    auto fits = [&](std::size_t at) {
        std::string a, b;
        for (std::size_t i = 0; i < all.size(); ++i) (i < at ? a : b) += (i == 0 || i == at ? "" : " ") + all[i];
        return set.width(a, style) <= style.width && set.width(b, style) <= style.width;
    };
    const std::string& last = all[cut - 1];
    for (auto [kind, test] : {std::pair{"a sentence's end", &sentenceEnd}, std::pair{"a comma", &commaEnd}}) {
        if (test(last)) return "";
        // Stops short of the last word, because a break there would leave one word alone on the
        // second line.
        for (std::size_t at = 1; at + 1 < all.size(); ++at)
            if (test(all[at - 1]) && fits(at)) return std::string("breaks elsewhere than after ") + kind + " that fits";
    }
    const double a = set.width(lines[0], style), b = set.width(lines[1], style);
    // Widths of 40 and 120 pass, as 3 * 40 is not below 120; 40 and 130 fail.
    if (3 * std::min(a, b) < std::max(a, b)) return "the two lines are far from even";
    return "";
}

TEST(LineBreaks, EveryTextOfThePackBreaksWhereAReaderWould) {
    const PackDef& pack = bundledPack();
    Setter set(pack);
    int multiLine = 0, checked = 0;
    for (const Text& t : everyText(pack)) {
        const TextStyle& style = t.graphic->style;
        if (style.width <= 0) continue;
        ++checked;
        // The text's own line feeds are breaks like pango's; a blank line
        // parts paragraphs.
        const std::string& s = t.graphic->text;
        std::size_t at = 0;
        std::vector<std::string> lines;
        // Judges the paragraph gathered so far and empties it for the next. With nothing gathered
        // it does nothing, so several blank lines in a row are harmless.
        auto judge = [&] {
            if (lines.empty()) return;
            multiLine += lines.size() > 1;
            std::string shown;
            for (const std::string& l : lines) shown += (shown.empty() ? "" : " / ") + l;
            EXPECT_EQ(faultOf(set, style, lines), "") << t.where << ": " << shown;
            lines.clear();
        };
        // For "a\n\nb" the chunks are "a", "" and "b": the empty one closes the first paragraph,
        // and the call after the loop judges the second.
        while (at <= s.size()) {
            std::size_t nl = s.find('\n', at);
            if (nl == std::string::npos) nl = s.size();
            const std::string chunk = s.substr(at, nl - at);
            at = nl + 1;
            if (chunk.empty()) {
                judge();
                continue;
            }
            for (const std::string& l : set.lines(chunk, style)) lines.push_back(l);
        }
        judge();
    }
    // Guards against a pass with hardly anything judged, for example if everyText stopped finding
    // the texts.
    EXPECT_GT(checked, 500);
    EXPECT_GT(multiLine, 0) << "some texts are set on more than one line";
}

}  // namespace
}  // namespace lp::test
