#pragma once
// Where the stage stands in the window's drawable area: scaled to fit with
// its aspect ratio kept, centred, whole device pixels.

#include <algorithm>
#include <cmath>

#include "runtime/hit_test.h"

namespace lp {

struct Letterbox {
    int x = 0, y = 0, w = 0, h = 0;  // device pixels of the drawable area
    double sx = 1, sy = 1;           // device pixels per stage unit

    // A device pixel position as a point of the stage.
    Point toStage(double px, double py) const { return {(px - x) / sx, (py - y) / sy}; }
};

inline Letterbox fitStage(int stageW, int stageH, int outW, int outH) {
    Letterbox b;
    if (stageW <= 0 || stageH <= 0 || outW <= 0 || outH <= 0) return b;
    double scale = std::min(static_cast<double>(outW) / stageW, static_cast<double>(outH) / stageH);
    b.w = std::clamp(static_cast<int>(std::lround(stageW * scale)), 1, outW);
    b.h = std::clamp(static_cast<int>(std::lround(stageH * scale)), 1, outH);
    b.x = (outW - b.w) / 2;
    b.y = (outH - b.h) / 2;
    b.sx = static_cast<double>(b.w) / stageW;
    b.sy = static_cast<double>(b.h) / stageH;
    return b;
}

}  // namespace lp
