// The stage container stageg with stageg1 (at the bottom) to stageg6 (on
// top), so that the stage of the panel clicked is the one seen, and each
// stage's deck: a title slide with the start control, then one slide per
// content slide of the topic, with its rule, its table of forms and its
// examples, and the next and previous controls.

#include "grammar/deck_table.h"
#include "tools/coursebuild/course_sources.h"
#include "tools/coursebuild/grammar_board.h"
#include "tools/coursebuild/grammar_draw.h"
#include "tools/coursebuild/symbols.h"

namespace cb {
using namespace grammar_draw;
using namespace layout;
namespace gr = lp::grammar;

namespace {

// Where a deck waits while its stage is idle, far outside the 1244 by 856 of the stage.
constexpr double kOff = -4000;
constexpr double kPad = 48;
constexpr double kInner = kStageW - 2 * kPad;
constexpr double kHeadingSize = 44, kRuleSize = 30, kCellSize = 28, kExampleSize = 28;
constexpr double kRuleY = 158, kBodyY = 272;
constexpr double kTableW = 640, kRowH = 54;
// The examples start 44 to the right of the table and end at the right padding: x is 48 + 640 + 44
// = 732 and the width 1244 - 48 - 732 = 464.
constexpr double kExamplesX = kPad + kTableW + 44, kExamplesW = kStageW - kPad - kExamplesX;
constexpr double kControlW = 220, kControlH = 68, kControlY = kStageH - kPad - kControlH;
constexpr double kStartW = 320, kStartH = 84;
constexpr int kRuleLines = 2, kExampleLines = 3;

std::string where(const GrammarTopic& t, const GrammarSlide& s) {
    return t.file.string() + ":" + std::to_string(s.line) + ": slide '" + s.heading + "'";
}

// Stops the build with a SourceError when a text wraps to more lines than its place allows. The
// callers pass the size and width they then draw with, and the two have to be changed together.
void fits(const std::string& what, const std::string& s, double size, double width, int lines) {
    if (wrappedLines(s, size, width) > lines)
        throw SourceError(what + ": '" + s + "' takes more than " + std::to_string(lines) + " line" +
                          (lines > 1 ? "s" : "") + " on the slide");
}

// A control of the slides: a clip whose face is a button, so that it shows
// the hand cursor and a hover look, and its click reaches the clip.
Json control(const char* label, const char* fill, const char* ink, double w, double h, double size,
             const std::string& name, Json& symbols) {
    // One look of the button: a pill, its corners rounded by half its height, with the label
    // centred by a line box of 1.5 times its size. For the start control the text begins (84 - 1.5
    // * 34) / 2 = 16.5 from the top.
    auto look = [&](const char* face, const char* letters) {
        return Json::array({rect(w, h, h / 2, face),
                            wrappedText(label, size, true, letters, "centre", w, 1, 0, (h - 1.5 * size) / 2)});
    };
    // Compared as a std::string, since two equal literals need not share an address. A gold face
    // gets the gold hover and press colours, every other fill the dark blue ones.
    const bool light = std::string(fill) == kGold;
    symbols[name + "_face"] = Json{{"kind", "button"},
                                   {"up", look(fill, ink)},
                                   {"over", look(light ? "#FFD978" : "#3B5284", ink)},
                                   {"down", look(light ? "#E6B43F" : "#141C30", ink)}};
    return Json{{"frames", 1},
                {"startsStopped", true},
                {"items", Json::array({Json{{"child", "face"}, {"symbol", name + "_face"}}})}};
}

// Adds one content slide, with each item shown on frame `slide` alone. Frame 1 is the title, so
// `slide` runs from 2 and the counter in the corner reads one less: frame 2 of a deck of 10 frames
// shows 1 / 9.
void slideItems(const GrammarTopic& t, const GrammarSlide& s, int slide, int slides, Json& items) {
    auto on = [&](Json item) { items.push_back(frames(item, slide, slide)); };
    const std::string w = where(t, s);
    fits(w + " heading", s.heading, kHeadingSize, kInner, 1);
    on(wrappedText("Topic " + std::to_string(t.number) + "  \u00b7  " + t.title, 24, false, kSlate, "left",
                   kInner - 200, 1, kPad, 26));
    on(wrappedText(std::to_string(slide - 1) + " / " + std::to_string(slides - 1), 24, true, kSlate, "right", 200, 1,
                   kStageW - kPad - 200, 26));
    on(wrappedText(s.heading, kHeadingSize, true, kNavy, "left", kInner, 1, kPad, 70));
    on(rect(kInner, 4, 2, kGold, kPad, 140));
    if (!s.rule.empty()) {
        // Two lines at size 30 take 1.62 * 30 + 45 = 93.6, so a rule from y 158 ends at 251.6,
        // clear of the body at 272.
        fits(w + " rule", s.rule, kRuleSize, kInner, kRuleLines);
        on(wrappedText(s.rule, kRuleSize, false, kNavy, "left", kInner, kRuleLines, kPad, kRuleY));
    }
    double y = kBodyY;
    if (!s.tableHead.empty()) {
        // Without examples beside it, the table takes the slide's width.
        const double tw = s.examples.empty() ? kInner : kTableW;
        // The head alone sets the number of columns. Three columns beside examples get 640 / 3 =
        // 213 each, of which 24 are kept as margin, 16 of them on the left.
        const double cw = tw / static_cast<double>(s.tableHead.size());
        on(rect(tw, kRowH * static_cast<double>(s.rows.size() + 1), 14, kShade, kPad, y));
        on(rect(tw, kRowH, 14, kNavy, kPad, y));
        for (std::size_t c = 0; c < s.tableHead.size(); ++c) {
            fits(w + " table", s.tableHead[c], kCellSize, cw - 24, 1);
            on(wrappedText(s.tableHead[c], kCellSize, true, kCream, "left", cw - 24, 1, kPad + 16 + cw * c, y + 8));
        }
        for (std::size_t r = 0; r < s.rows.size(); ++r) {
            const double ry = y + kRowH * static_cast<double>(r + 1);
            // The shade rectangle already lies under the whole table, so only the even rows are
            // painted over it.
            if (r % 2 == 0) on(rect(tw, kRowH, 0, kCream, kPad, ry));
            for (std::size_t c = 0; c < s.rows[r].size(); ++c) {
                fits(w + " table", s.rows[r][c], kCellSize, cw - 24, 1);
                on(wrappedText(s.rows[r][c], kCellSize, c == 0, kNavy, "left", cw - 24, 1, kPad + 16 + cw * c, ry + 8));
            }
        }
    }
    // The examples beside the table (or across the slide without one).
    const double ex = s.tableHead.empty() ? kPad : kExamplesX, ew = s.tableHead.empty() ? kInner : kExamplesW;
    if (!s.examples.empty()) {
        on(wrappedText("Examples", 26, true, kCoral, "left", ew, 1, ex, y));
        y += 48;
    }
    for (const std::string& e : s.examples) {
        fits(w + " example", e, kExampleSize, ew - 36, kExampleLines);
        const int lines = wrappedLines(e, kExampleSize, ew - 36);
        on(rect(10, 10, 5, kGold, ex + 4, y + 20));
        on(wrappedText(e, kExampleSize, false, kNavy, "left", ew - 36, lines, ex + 30, y));
        // A one-line example advances y by 42 + 18 = 60, and each further line adds 1.62 * 28 =
        // 45.36. The first example starts at 272 + 48 = 320, so six of one line end at 680 and
        // pass the check below, while a seventh ends at 740, beyond the limit of 728.
        y += (lines - 1) * kLine * kExampleSize + 1.5 * kExampleSize + 18;
    }
    if (y > kControlY - 12) throw SourceError(w + ": its examples run into the slide's controls; shorten them");
}

Json deckSymbol(const GrammarTopic& t, int n, Json& symbols) {
    const gr::Deck& d = gr::deck(n);
    Json items = Json::array();
    // The card goes in first and spans every frame, so that all later items are drawn over it.
    items.push_back(frames(outlined(rect(kStageW, kStageH, 28, kCream), kGold, 3), 1, d.slides));
    // The title slide.
    auto first = [&](Json item) { items.push_back(frames(item, 1, 1)); };
    first(wrappedText("Topic " + std::to_string(t.number), 30, true, kCoral, "centre", kInner, 1, kPad, 200));
    first(wrappedText(t.title, 64, true, kNavy, "centre", kInner, 1, kPad, 262));
    if (!t.subtitle.empty()) {
        fits(t.file.string() + " subtitle", t.subtitle, 32, kInner, 2);
        first(wrappedText(t.subtitle, 32, false, kSlate, "centre", kInner, 2, kPad, 400));
    }
    first(rect(240, 4, 2, kGold, (kStageW - 240) / 2, 376));
    first(wrappedText("The slides turn with the narration. After each example, say it aloud in the pause.", 26, false,
                      kSlate, "centre", kInner, 2, kPad, 680));
    items.push_back(child(gr::kStartControl, "grammar_start", 1, 1, (kStageW - kStartW) / 2, 520));
    if (n == 4) items.push_back(child(gr::kIdleInDeck4, "grammar_idle", 1, 1, kPad, kPad));
    if (n == 5)
        for (const char* c : gr::kIdleInDeck5) items.push_back(child(c, "grammar_idle", 1, 1, kPad, kPad));
    // Frame `slide` shows content slide `slide - 2`, so the topic must hold at least d.slides - 1
    // of them: nine for a deck of 10 frames.
    for (int slide = 2; slide <= d.slides; ++slide)
        slideItems(t, t.slides[static_cast<std::size_t>(slide - 2)], slide, d.slides, items);
    // Back on the first slide and Next on the last lead nowhere: they are
    // dimmed there.
    constexpr double kDimmed = 0.4;
    const double nextX = kStageW - kPad - kControlW;
    Json back = child(gr::kPrevControl, "grammar_prev", 2, d.slides, kPad, kControlY);
    // The two keys sit on neighbouring frames, here and for Next, so that the dimming changes in
    // one step and does not spread over several slides.
    back["keys"] = Json::array({key(2, kPad, kControlY, kDimmed), key(3, kPad, kControlY, 1)});
    Json next = child(gr::kNextControl, "grammar_next", 2, d.slides, nextX, kControlY);
    next["keys"] = Json::array({key(d.slides - 1, nextX, kControlY, 1), key(d.slides, nextX, kControlY, kDimmed)});
    items.push_back(back);
    items.push_back(next);
    (void)symbols;
    return Json{{"frames", d.slides}, {"items", items}};
}

}  // namespace

void deckSymbols(const std::vector<GrammarTopic>& topics, Json& symbols) {
    // An assignment evaluates its right side first, so control() has added the _face symbol before
    // symbols[...] is looked up. The order matters: ordered_json keeps its members in a vector,
    // and a reference taken before an insertion may dangle.
    symbols["grammar_start"] = control("Start  \u25b6", kGold, kNavy, kStartW, kStartH, 34, "grammar_start", symbols);
    symbols["grammar_next"] = control("Next  \u203a", kNavy, kCream, kControlW, kControlH, 28, "grammar_next", symbols);
    symbols["grammar_prev"] = control("\u2039  Back", kNavy, kCream, kControlW, kControlH, 28, "grammar_prev", symbols);
    Json stages = Json::array();
    for (int n = 1; n <= gr::kDecks; ++n) {
        const gr::Deck& d = gr::deck(n);
        // Needs the topics in order of their numbers: deck 1 takes topics[5], and its stage below
        // opens the mark of tab 6.
        const GrammarTopic& t = topics[static_cast<std::size_t>(gr::kPanels - n)];  // deck n: panel 7 - n
        const std::string deckSym = std::string("grammar_") + d.deck;
        symbols[deckSym] = deckSymbol(t, n, symbols);
        // The deck slides up and fades in as the stage opens, fades out as it
        // closes, and waits out of the pointer's reach while the stage is idle.
        Json deckItem = child(d.deck, deckSym, 1, gr::kStageFrames);
        // The idle and opening keys both have alpha 0, so the jump in from kOff is not seen. The
        // equal keys on kStageOpen and kStageCloseLabelFrame hold the deck still between opening
        // and closing.
        deckItem["keys"] = Json::array({key(gr::kStageIdle, kOff, kOff, 0), key(gr::kStageOpening, 0, 40, 0),
                                        key(gr::kStageOpen, 0, 0, 1), key(gr::kStageCloseLabelFrame, 0, 0, 1),
                                        key(gr::kStageFrames, 0, 40, 0)});
        const std::string stageSym = std::string("grammar_") + d.stage;
        symbols[stageSym] =
            Json{{"frames", gr::kStageFrames},
                 {"labels", {{gr::kRestLabel, gr::kStageOpenLabelFrame}, {gr::kOpenLabel, gr::kStageCloseLabelFrame}}},
                 {"items", openMarks(gr::kPanels + 1 - n)}};
        symbols[stageSym]["items"].push_back(deckItem);
        stages.push_back(child(d.stage, stageSym, 1, 1));
    }
    symbols["grammar_stages"] = Json{{"frames", 1}, {"startsStopped", true}, {"items", stages}};
}

}  // namespace cb
