#include "tools/coursebuild/shadowing_strip.h"

#include <string>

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
constexpr const char* kTeal = "#2BB3A3";
constexpr const char* kButton = "#34496F";
constexpr const char* kRule = "#D8D0C0";

static_assert(kPad + kPlotW <= kW && kMessageY + 36 <= kH, "the strip holds its plot, words and message");

Json framed(Json item, int from, int to) { return onFrames(std::move(item), from, to); }

// The mode's toggle: off, on, and off for want of a microphone.
Json modeToggle() {
    Json items = Json::array();
    auto face = [&](int frame, const char* fill, const char* caption, const char* colour) {
        items.push_back(framed(rect(72, 72, 14, fill), frame, frame));
        // A melody's outline: five bars of a rise and fall.
        const double heights[] = {18, 30, 40, 26, 14};
        for (int i = 0; i < 5; ++i)
            items.push_back(framed(rect(8, heights[i], 4, kCream, 13 + i * 10, 56 - heights[i]), frame, frame));
        items.push_back(framed(text(caption, 21, false, colour, "centre", 200, 32, -64, 76), frame, frame));
    };
    face(sh::kOffFrame, kButton, "Shadow", kCream);
    face(sh::kOnFrame, kTeal, "Shadow", "#FFC94A");
    face(sh::kOnFrame + 1, kButton, "No microphone", "#FF8A70");
    return Json{{"frames", sh::kOnFrame + 1}, {"startsStopped", true}, {"items", items}};
}

Json loopToggle() {
    Json items = Json::array();
    items.push_back(framed(rect(104, 40, 20, kButton), sh::kOffFrame, sh::kOffFrame));
    items.push_back(framed(text("Loop", 22, true, kCream, "centre", 104, 30, 0, 5), sh::kOffFrame, sh::kOffFrame));
    items.push_back(framed(rect(104, 40, 20, kTeal), sh::kOnFrame, sh::kOnFrame));
    items.push_back(framed(text("Loop on", 22, true, kNavy, "centre", 104, 30, 0, 5), sh::kOnFrame, sh::kOnFrame));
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
    symbols["shadow_toggle"] = modeToggle();
    symbols["loop_toggle"] = loopToggle();
    symbols["shadow_strip"] = strip();
    symbols["shadow_dot_model"] = dot(kModelColour, kDot);
    symbols["shadow_dot_take"] = dot(kTakeColour, kTakeDot);
    symbols["shadow_word"] = wordSlot();
    symbols["shadow_word_text"] = textField(kWordSize, false, 140, 26);
    symbols["shadow_message"] = textField(24, true, kPlotW, 36);
    symbols["shadow_again"] = again();
}

}  // namespace cb
