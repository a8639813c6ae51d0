#pragma once
// Small builders of display-list items for the grammar section's generated
// symbols, and the section's measures on the stage.

#include <nlohmann/json.hpp>
#include <string>

#include "tools/coursebuild/layout.h"
#include "tools/coursebuild/shapes.h"

namespace cb::grammar_draw {

using Json = nlohmann::ordered_json;

// The board: the topic panels in a column on the left, the stages beside
// them; the exit control in the top right corner.
inline constexpr double kTabX = 48, kTabY = 150, kTabW = 548, kTabH = 126, kTabPitch = 146;
inline constexpr double kStageX = 620, kStageY = 150, kStageW = 1244, kStageH = 856;
inline constexpr double kExitX = 1564, kExitY = 40, kExitW = 300, kExitH = 72;
inline constexpr const char* kLift = "#3B5284";   // a step lighter than the board, for cards on it
inline constexpr const char* kShade = "#EFE6D2";  // every other table row on a cream slide
// Andika's line advance as a fraction of the size, for boxes of wrapped text.
inline constexpr double kLine = 1.62;

// A text whose box is tall enough for `lines` lines of Andika at `size`.
inline Json wrappedText(const std::string& s, double size, bool bold, const char* colour, const char* align, double w,
                        int lines, double x = 0, double y = 0) {
    return text(s, size, bold, colour, align, w, (lines - 1) * kLine * size + 1.5 * size, x, y);
}

inline Json outlined(Json r, const char* stroke, double width) {
    r["rect"]["stroke"] = stroke;
    r["rect"]["strokeWidth"] = width;
    return r;
}

inline Json frames(Json item, int from, int to) {
    item["frames"] = from == to ? Json(from) : Json::array({from, to});
    return item;
}

inline Json key(int frame, double x, double y, double alpha) {
    return Json{{"frame", frame}, {"x", x}, {"y", y}, {"alpha", alpha}};
}

inline Json child(const std::string& name, const std::string& symbol, int from, int to, double x = 0, double y = 0) {
    return frames(at(Json{{"child", name}, {"symbol", symbol}}, x, y), from, to);
}

inline Json noPointer(Json item) {
    item["pointer"] = false;
    return item;
}

// The frames of the clips that hover handlers play round without a stop
// (exitg, the six face clips): each shows the same on every frame.
inline constexpr int kFaceFrames = 36;

}  // namespace cb::grammar_draw
