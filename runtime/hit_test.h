#pragma once
// Hit-testing against what the stage draws: the graphics of every display
// list (rectangles, image and text boxes), a button's up look, a text
// field's box and a slider's box, each through the placements that lead to
// it. Pure geometry on the clip tree; the renderer draws the same shapes.

#include <optional>

#include "runtime/clip.h"
#include "runtime/defs.h"
#include "runtime/stage.h"

namespace lp {

struct Point {
    double x = 0, y = 0;
};

// What lies under a point of the stage.
struct Hit {
    // The clip whose display list holds the topmost drawn thing (for a text
    // field or a slider: the field or slider itself); nullptr over nothing.
    Clip* owner = nullptr;
    // The innermost control that contains it (owner included): the target of
    // the pointer events. nullptr when the thing lies in no control.
    Clip* control = nullptr;
    // Which part of the control the point is over: the index of the item in
    // the control's display list (a button: in its up look) that draws the
    // thing or holds the child that draws it; 0 for a field or a slider.
    int part = -1;
};

// The topmost thing drawn at point p (stage coordinates). Hidden clips and
// items that take no pointer events, with everything in them, are passed
// through.
Hit hitTest(const Stage& stage, Point p);

// The point p of the stage in the local coordinates of clip c (those of its
// own display list); nullopt when a placement on the way has a zero scale.
std::optional<Point> toLocal(const Clip& c, Point p);

// The slider's thumb: where its centre stands for a value (local x), and the
// value that a thumb centred at local x means. Shared by the renderer and the
// pointer so that the thumb follows a drag exactly.
double sliderThumbX(const SliderDef& s, double value);
double sliderValueAt(const SliderDef& s, double localX);

// The box of a text graphic or field: 0, 0 to width, height.
inline bool insideBox(Point p, double w, double h) { return p.x >= 0 && p.y >= 0 && p.x < w && p.y < h; }

}  // namespace lp
