#pragma once
// The pack's items as JSON, written once for every generator of the course
// build: a text in the course's font, a rounded rectangle, a place on the
// symbol and a span of frames.

#include <string>

#include "tools/coursebuild/line_breaks.h"
#include "tools/coursebuild/symbols.h"

namespace cb {

// The item placed at (x, y); the origin is left out, as the pack's default.
inline Json at(Json item, double x, double y) {
    if (x != 0) item["x"] = x;
    if (y != 0) item["y"] = y;
    return item;
}

// A text in a box w wide is broken into lines here, by the rules of
// line_breaks.h, so that the player's own wrapping never has to.
inline Json text(const std::string& s, double size, bool bold, const char* colour, const char* align, double w,
                 double h, double x = 0, double y = 0) {
    Json t{{"text", w > 0 ? brokenText(s, size, w, bold) : s},
           {"font", "Andika"},
           {"size", size},
           {"bold", bold},
           {"colour", colour},
           {"align", align},
           {"width", w},
           {"height", h}};
    return at(Json{{"text", t}}, x, y);
}

inline Json rect(double w, double h, double radius, const char* fill, double x = 0, double y = 0) {
    return at(Json{{"rect", {{"width", w}, {"height", h}, {"radius", radius}, {"fill", fill}}}}, x, y);
}

// The item shown on frames from..to of its timeline only.
inline Json onFrames(Json item, int from, int to) {
    Json out{{"frames", from == to ? Json(from) : Json::array({from, to})}};
    for (auto& [k, v] : item.items()) out[k] = v;
    return out;
}

}  // namespace cb
