#include "tools/coursebuild/shadowing_strip.h"

#include <functional>
#include <string>
#include <tuple>

#include "shadowing/shadow_table.h"
#include "tools/coursebuild/layout.h"
#include "tools/coursebuild/shapes.h"

namespace cb {
using namespace layout;
namespace sh = lp::shadowing;

namespace {

// The strip, on its own origin (the content places it over the card).
constexpr double kW = 560, kH = 440, kPad = 24;
constexpr double kPlotY = 88, kColumnStep = 8, kRowStep = 15, kDot = 9, kTakeDot = 5;
constexpr double kPlotW = sh::kColumns * kColumnStep, kPlotH = (sh::kRows - 1) * kRowStep;
constexpr double kWordsY = kPlotY + kPlotH + 14, kWordRow = 24, kWordSize = 18;
constexpr double kMessageY = kWordsY + 2 * kWordRow + 8;
constexpr const char* kModelColour = "#2D6CDF";
constexpr const char* kTakeColour = "#E8553A";
constexpr const char* kButton = "#34496F";
constexpr const char* kRule = "#D8D0C0";

static_assert(kPad + kPlotW <= kW && kMessageY + 36 <= kH, "the strip holds its plot, words and message");

Json framed(Json item, int from, int to) { return onFrames(std::move(item), from, to); }

// The faces of the two toggles, drawn as the bars' own controls are: the
// top bar's tiles are course/art/ui/*.svg, a 96-unit face drawn at 72 px,
// and the lesson buttons are rectangles with an edge. At rest the face has
// its blue edge; under the pointer it is lighter and its edge gold and
// thicker; pressed it is darker. A toggle that is on has a teal face.
struct Face {
    const char* rest;
    const char* over;
    const char* down;
    const char* glyph;
    const char* letters;  // a label on the face
};
constexpr Face kPlainFace{"#3B5284", "#4A66A2", "#24334F", "#FFFFFF", kCream};
constexpr Face kOnFace{kTeal, "#4CC7B8", "#27A596", kNavy, kNavy};
constexpr const char* kEdge = "#7C93C8";
constexpr const char* kDrop = "#141C30";
enum class Look { Rest, Over, Down };

Json edged(Json r, const char* stroke, double width) {
    r["rect"]["stroke"] = stroke;
    r["rect"]["strokeWidth"] = width;
    return r;
}

Json button(const std::function<Json(Look)>& look) {
    return Json{{"kind", "button"}, {"up", look(Look::Rest)}, {"over", look(Look::Over)}, {"down", look(Look::Down)}};
}

const char* fill(const Face& f, Look l) { return l == Look::Rest ? f.rest : l == Look::Over ? f.over : f.down; }

// A top-bar tile at 72 px, as the SVG faces draw it (their units times
// 0.75): the drop below, the face inset 3.75 with a 1.5 edge (2.25 gold
// under the pointer), set 3 lower when pressed; a melody's outline (five bars
// of a rise and fall) as its glyph; the label under it as the other tiles
// set theirs (23 px, a 140 box centred, its top at 73), gold once the
// pointer is on the tile.
constexpr double kTile = 72, kTileLabelY = 73, kTileLabelSize = 23;
Json tileLook(const Face& f, Look l, const char* caption, const char* captionColour, double captionBox) {
    const double dy = l == Look::Down ? 3 : 0;
    Json items = Json::array();
    items.push_back(rect(66, 63, 16, kDrop, 3, 6));
    items.push_back(edged(rect(64.5, 61.5, 15.2, fill(f, l), 3.75, 3.75 + dy), l == Look::Rest ? kEdge : kGold,
                          l == Look::Rest ? 1.5 : 2.25));
    const double heights[] = {18, 30, 40, 26, 14};
    for (int i = 0; i < 5; ++i) items.push_back(rect(8, heights[i], 4, f.glyph, 12 + i * 10, 54.5 + dy - heights[i]));
    items.push_back(text(caption, kTileLabelSize, false, l == Look::Rest ? captionColour : kGold, "centre", captionBox,
                         32, (kTile - captionBox) / 2, kTileLabelY));
    return items;
}

// The mode's toggle: off, on, and off for want of a microphone. Each frame
// holds its face as a button of its own, face1 to face3 (the hover look and
// the hand cursor; its click reaches the toggle). "No microphone" is wider than the
// other labels, so its box is too.
Json modeToggle(Json& symbols) {
    struct State {
        int frame;
        const Face& face;
        const char* caption;
        const char* colour;
        double box;
    };
    const State states[] = {{sh::kOffFrame, kPlainFace, "Shadow", kCream, 140},
                            {sh::kOnFrame, kOnFace, "Shadow", kCream, 140},
                            {sh::kOnFrame + 1, kPlainFace, "No microphone", "#FF8A70", 180}};
    Json items = Json::array();
    for (const State& s : states) {
        const std::string name = "shadow_toggle_face" + std::to_string(s.frame);
        symbols[name] = button([&](Look l) { return tileLook(s.face, l, s.caption, s.colour, s.box); });
        items.push_back(framed(Json{{"child", "face" + std::to_string(s.frame)}, {"symbol", name}}, s.frame, s.frame));
    }
    // Its dimmed picture holds its place in the bar until the main screen
    // wires it, as the other late controls' do.
    Json waiting = tileLook(kPlainFace, Look::Rest, "Shadow", kCream, 140);
    for (Json& item : waiting) item["pointer"] = false;
    symbols["shadow_toggle_waiting"] = Json{{"frames", 1}, {"startsStopped", true}, {"items", waiting}};
    return Json{{"frames", sh::kOnFrame + 1}, {"startsStopped", true}, {"items", items}};
}

// The loop toggle on the sentence panel: a pill as the lesson buttons are
// drawn (a 2 px edge, 3 px gold under the pointer, the 16 px corner), its
// label 23 px as theirs and at the top 1 px below the pill's, so that its
// baseline is the one of the panel's "Lesson N · k of n" beside it (24 px,
// set at the same top).
constexpr double kLoopW = 104, kLoopH = 40, kLoopLabelY = 1;
Json loopLook(const Face& f, Look l, const char* label) {
    return Json::array(
        {edged(rect(kLoopW, kLoopH, 16, fill(f, l)), l == Look::Rest ? kEdge : kGold, l == Look::Rest ? 2 : 3),
         text(label, 23, false, f.letters, "centre", kLoopW, 34, 0, kLoopLabelY)});
}

Json loopToggle(Json& symbols) {
    Json items = Json::array();
    for (const auto& [frame, face, label] :
         {std::tuple{sh::kOffFrame, &kPlainFace, "Loop"}, std::tuple{sh::kOnFrame, &kOnFace, "Loop on"}}) {
        const std::string name = "loop_toggle_face" + std::to_string(frame);
        symbols[name] = button([&](Look l) { return loopLook(*face, l, label); });
        items.push_back(framed(Json{{"child", "face" + std::to_string(frame)}, {"symbol", name}}, frame, frame));
    }
    return Json{{"frames", sh::kOnFrame}, {"startsStopped", true}, {"items", items}};
}

// A column's dot: none on frame 1, then one a row from the bottom up.
// The take's dots are smaller, centred on the speaker's, so that both show
// where they meet.
Json dot(const char* colour, double size) {
    const double inset = (kDot - size) / 2;
    Json item = framed(rect(size, size, size / 2, colour, inset), 2, sh::kDotFrames);
    item["keys"] =
        Json::array({Json{{"frame", 2}, {"y", kPlotH + inset}}, Json{{"frame", sh::kDotFrames}, {"y", inset}}});
    return Json{{"frames", sh::kDotFrames}, {"startsStopped", true}, {"items", Json::array({item})}};
}

// A word's slot: none on frame 1, then its text from column to column.
Json wordSlot() {
    Json item = framed(Json{{"child", "txt"}, {"symbol", "shadow_word_text"}}, 2, sh::kWordFrames);
    item["keys"] = Json::array(
        {Json{{"frame", 2}, {"x", 0}}, Json{{"frame", sh::kWordFrames}, {"x", (sh::kColumns - 1) * kColumnStep}}});
    return Json{{"frames", sh::kWordFrames}, {"startsStopped", true}, {"items", Json::array({item})}};
}

Json strip() {
    const int on = sh::kOnFrame;
    Json items = Json::array();
    items.push_back(framed(rect(kW, kH, 20, kCream), on, on));
    items.push_back(framed(text("Shadowing", 30, true, kNavy, "left", 300, 40, kPad, 14), on, on));
    items.push_back(framed(text(sh::kLegend, 19, false, "#4A5878", "left", kPlotW, 28, kPad, 54), on, on));
    items.push_back(framed(rect(kPlotW, 2, 1, kRule, kPad, kPlotY + kPlotH / 2 + kDot / 2 - 1), on, on));
    items.push_back(framed(at(Json{{"child", "again"}, {"symbol", "shadow_again"}}, kW - kPad - 132, 16), on, on));
    for (int c = 0; c < sh::kColumns; ++c)
        items.push_back(framed(at(Json{{"child", "m" + std::to_string(c)}, {"symbol", "shadow_dot_model"}},
                                  kPad + c * kColumnStep, kPlotY),
                               on, on));
    for (int c = 0; c < sh::kColumns; ++c)
        items.push_back(framed(
            at(Json{{"child", "t" + std::to_string(c)}, {"symbol", "shadow_dot_take"}}, kPad + c * kColumnStep, kPlotY),
            on, on));
    for (int w = 0; w < sh::kWords; ++w)
        items.push_back(framed(
            at(Json{{"child", "w" + std::to_string(w)}, {"symbol", "shadow_word"}}, kPad, kWordsY + (w % 2) * kWordRow),
            on, on));
    items.push_back(framed(at(Json{{"child", "mesg"}, {"symbol", "shadow_message"}}, kPad, kMessageY), on, on));
    return Json{{"frames", on}, {"startsStopped", true}, {"items", items}};
}

Json again() {
    Json look = Json::array({rect(132, 44, 22, kButton), text("Again (C)", 21, true, kCream, "centre", 132, 30, 0, 7)});
    Json over = Json::array({rect(132, 44, 22, kTeal), text("Again (C)", 21, true, kNavy, "centre", 132, 30, 0, 7)});
    return Json{{"kind", "button"}, {"up", look}, {"over", over}, {"down", over}};
}

Json textField(double size, bool bold, double w, double h) {
    return Json{{"kind", "text"},  {"font", "Andika"}, {"size", size}, {"bold", bold},
                {"colour", kNavy}, {"width", w},       {"height", h}};
}

}  // namespace

void shadowingSymbols(nlohmann::ordered_json& symbols) {
    symbols["shadow_toggle"] = modeToggle(symbols);
    symbols["loop_toggle"] = loopToggle(symbols);
    symbols["shadow_strip"] = strip();
    symbols["shadow_dot_model"] = dot(kModelColour, kDot);
    symbols["shadow_dot_take"] = dot(kTakeColour, kTakeDot);
    symbols["shadow_word"] = wordSlot();
    symbols["shadow_word_text"] = textField(kWordSize, false, 140, 26);
    symbols["shadow_message"] = textField(24, true, kPlotW, 36);
    symbols["shadow_again"] = again();
}

}  // namespace cb
