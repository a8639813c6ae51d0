#include "runtime/click_reach.h"

#include <algorithm>
#include <vector>

#include "runtime/hit_test.h"
#include "runtime/tween.h"

namespace lp {

namespace {

// Deeper than this is a loop the loader rejects; the walk stops there.
constexpr int kMaxDepth = 64;

// Scale then move: local point p stands at (x + sx * p.x, y + sy * p.y).
struct Place {
    double sx = 1, sy = 1, x = 0, y = 0;
    Point at(Point p) const { return {x + sx * p.x, y + sy * p.y}; }
    Place then(const Keyframe& kf) const {
        return {sx * kf.scaleX, sy * kf.scaleY, at({kf.x, kf.y}).x, at({kf.x, kf.y}).y};
    }
};

struct Box {
    double x0, y0, x1, y1;
    Point centre() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
};

void addBox(const Place& pl, double left, double top, double w, double h, std::vector<Box>& out) {
    const Point a = pl.at({left, top}), b = pl.at({left + w, top + h});
    out.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
}

void addGraphic(const Graphic& g, const Place& pl, std::vector<Box>& out) {
    if (const auto* r = std::get_if<RectGraphic>(&g)) {
        const double grow = r->stroke ? r->strokeWidth / 2 : 0;
        addBox(pl, -grow, -grow, r->width + 2 * grow, r->height + 2 * grow, out);
    } else if (const auto* i = std::get_if<ImageGraphic>(&g)) {
        addBox(pl, 0, 0, i->width, i->height, out);
    } else {
        const auto& t = std::get<TextGraphic>(g);
        addBox(pl, 0, 0, t.style.width, t.style.height, out);
    }
}

const Clip* childAtDepth(const Clip& c, int depth) {
    for (const auto& k : c.children())
        if (k->depth() == depth) return k.get();
    return nullptr;
}

// The boxes, on the stage, of everything the clip draws that takes the
// pointer, as the hit test sees them.
void collect(const Clip& c, const Place& pl, int depth, std::vector<Box>& out) {
    if (depth > kMaxDepth) return;
    const SymbolDef& def = c.def();
    switch (def.kind) {
        case SymbolKind::Clip: {
            const int frame = c.currentFrame();
            for (std::size_t i = 0; i < def.items.size(); ++i) {
                const Item& item = def.items[i];
                if (!item.pointer || !activeOn(item, frame)) continue;
                const Place inner = pl.then(placementAt(item, frame));
                if (!item.isChild()) {
                    addGraphic(item.graphic, inner, out);
                    continue;
                }
                const Clip* kid = childAtDepth(c, static_cast<int>(i));
                if (kid && kid->visible() && kid->takesPointer()) collect(*kid, inner, depth + 1, out);
            }
            return;
        }
        case SymbolKind::Button:
            for (const Item& item : def.looks.up)
                if (item.pointer && activeOn(item, 1)) addGraphic(item.graphic, pl.then(placementAt(item, 1)), out);
            return;
        case SymbolKind::TextField:
            addBox(pl, 0, 0, def.field.style.width, def.field.style.height, out);
            return;
        case SymbolKind::Slider:
            addBox(pl, 0, 0, def.slider.width, def.slider.height, out);
            return;
    }
}

// Where the clip's own space stands on the stage.
Place stagePlace(const Clip& c) {
    std::vector<const Clip*> chain;
    for (const Clip* k = &c; k && k->parent(); k = k->parent()) chain.push_back(k);
    Place pl;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if ((*it)->placement()) pl = pl.then(placementAt(*(*it)->placement(), (*it)->parent()->currentFrame()));
    return pl;
}

// A click goes to the innermost control under the point and on up through
// the clips that hold it: it reaches `control` when that lies on the way.
bool lands(const Stage& stage, Point p, const Clip& control) {
    for (const Clip* c = hitTest(stage, p).control; c; c = c->parent())
        if (c == &control) return true;
    return false;
}

}  // namespace

bool clickReaches(const Stage& stage, const Clip& control) {
    std::vector<Box> boxes;
    collect(control, stagePlace(control), 0, boxes);
    if (boxes.empty()) return false;
    Box all = boxes.front();
    for (const Box& b : boxes)
        all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1), std::max(all.y1, b.y1)};
    if (lands(stage, all.centre(), control)) return true;
    return std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) { return lands(stage, b.centre(), control); });
}

}  // namespace lp
