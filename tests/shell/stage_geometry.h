#pragma once
// Where a clip stands on the stage and how opaque it is drawn, from the
// placements of the clips that hold it.

#include "runtime/clip.h"
#include "runtime/hit_test.h"
#include "runtime/tween.h"

namespace lp::test {

// Where a clip's origin stands on the stage.
inline Point stageOrigin(const Clip& c) {
    Point p{0, 0};
    for (const Clip* k = &c; k && k->parent(); k = k->parent()) {
        if (!k->placement()) continue;
        Keyframe kf = placementAt(*k->placement(), k->parent()->currentFrame());
        p = {kf.x + p.x * kf.scaleX, kf.y + p.y * kf.scaleY};
    }
    return p;
}

// The opacity a clip is drawn with: its placements' alphas along the way up;
// zero when it or a clip holding it is hidden.
inline double drawnAlpha(const Clip& c) {
    double a = 1;
    for (const Clip* k = &c; k && k->parent(); k = k->parent()) {
        if (!k->visible()) return 0;
        if (k->placement()) a *= placementAt(*k->placement(), k->parent()->currentFrame()).alpha;
    }
    return a;
}

// Whether one clip holds the other (or they are the same).
inline bool related(const Clip* a, const Clip* b) {
    for (const Clip* k = a; k; k = k->parent())
        if (k == b) return true;
    for (const Clip* k = b; k; k = k->parent())
        if (k == a) return true;
    return false;
}

}  // namespace lp::test
