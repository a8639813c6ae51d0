/*
 * Finds the topmost drawn thing under a stage point by walking the clip tree down from the root,
 * top item first, mapping the point into each placement's space on the way. From the clip found,
 * the parent links are climbed to the nearest control, which becomes the event target. Mapping a
 * point into one given clip reuses the same placement step. The slider functions convert between
 * value and thumb position with the same track geometry.
 */
#include "runtime/hit_test.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/tween.h"

namespace lp {

namespace {

// Deeper nesting than this is a loop in the definitions; the loader rejects
// those, and the walk stops rather than recursing without end.
constexpr int kMaxDepth = 64;

struct Found {
    Clip* owner = nullptr;
    int item = -1;
};

// Maps p from the parent's space into the space of an item placed by kf.
bool intoPlacement(const Keyframe& kf, Point p, Point& out) {
    // A zero scale leaves no area to hit and would divide by zero below. With x 100 and scaleX 2,
    // a parent x of 140 becomes 20.
    if (kf.scaleX == 0 || kf.scaleY == 0) return false;
    out = {(p.x - kf.x) / kf.scaleX, (p.y - kf.y) / kf.scaleY};
    return std::isfinite(out.x) && std::isfinite(out.y);
}

bool insideRect(const RectGraphic& r, Point p) {
    // Half the stroke lies outside the edge and counts as a hit: a 100 wide box with a stroke of 4
    // is hit from -2 up to 102.
    double grow = r.stroke ? r.strokeWidth / 2 : 0;
    double w = r.width + 2 * grow, h = r.height + 2 * grow;
    Point q{p.x + grow, p.y + grow};
    if (!insideBox(q, w, h)) return false;
    // A square corner stays square when stroked; the upper limit keeps the corner squares from
    // overlapping.
    double rad = std::clamp(r.radius + (r.radius > 0 ? grow : 0), 0.0, std::min(w, h) / 2);
    // Outside the four corner squares the box is solid; inside one, the point
    // must lie within the corner's quarter circle.
    double cx = q.x < rad ? rad : q.x > w - rad ? w - rad : q.x;
    double cy = q.y < rad ? rad : q.y > h - rad ? h - rad : q.y;
    double dx = q.x - cx, dy = q.y - cy;
    return dx * dx + dy * dy <= rad * rad;
}

bool insideGraphic(const Graphic& g, Point p) {
    if (const auto* r = std::get_if<RectGraphic>(&g)) return insideRect(*r, p);
    if (const auto* i = std::get_if<ImageGraphic>(&g)) return insideBox(p, i->width, i->height);
    const auto& t = std::get<TextGraphic>(g);
    return insideBox(p, t.style.width, t.style.height);
}

// A button's look holds graphics only: returns the index of the topmost one
// under p, or -1.
int hitLook(const std::vector<Item>& look, Point p) {
    for (int i = static_cast<int>(look.size()) - 1; i >= 0; --i) {
        const Item& item = look[static_cast<std::size_t>(i)];
        if (!item.pointer || !activeOn(item, 1)) continue;
        Point q;
        if (intoPlacement(placementAt(item, 1), p, q) && insideGraphic(item.graphic, q)) return i;
    }
    return -1;
}

Clip* childAtDepth(const Clip& c, int depth) {
    // The binary search needs children sorted by ascending depth.
    const auto& kids = c.children();
    auto it = std::lower_bound(kids.begin(), kids.end(), depth,
                               [](const std::unique_ptr<Clip>& k, int d) { return k->depth() < d; });
    if (it == kids.end() || (*it)->depth() != depth) return nullptr;
    return it->get();
}

Found hitClip(Clip& c, Point p, int depth) {
    if (depth > kMaxDepth) return {};
    const SymbolDef& def = c.def();
    switch (def.kind) {
        case SymbolKind::Clip: {
            int frame = c.currentFrame();
            for (int i = static_cast<int>(def.items.size()) - 1; i >= 0; --i) {
                const Item& item = def.items[static_cast<std::size_t>(i)];
                if (!item.pointer || !activeOn(item, frame)) continue;
                Point q;
                if (!intoPlacement(placementAt(item, frame), p, q)) continue;
                if (item.isChild()) {
                    Clip* kid = childAtDepth(c, i);
                    if (!kid || !kid->visible() || !kid->takesPointer()) continue;
                    Found f = hitClip(*kid, q, depth + 1);
                    // A child that draws nothing here does not block the point; the search goes on
                    // to the items below it.
                    if (f.owner) return f;
                } else if (insideGraphic(item.graphic, q)) {
                    return {&c, i};
                }
            }
            return {};
        }
        case SymbolKind::Button: {
            // The up look is tested in every button state, so the hit area stays put when the look
            // changes.
            int i = hitLook(def.looks.up, p);
            return i >= 0 ? Found{&c, i} : Found{};
        }
        case SymbolKind::TextField:
            return insideBox(p, def.field.style.width, def.field.style.height) ? Found{&c, 0} : Found{};
        case SymbolKind::Slider:
            return insideBox(p, def.slider.width, def.slider.height) ? Found{&c, 0} : Found{};
    }
    return {};
}

}  // namespace

Hit hitTest(const Stage& stage, Point p) {
    Hit hit;
    if (!stage.started() || !stage.root().visible()) return hit;
    Found f = hitClip(stage.root(), p, 0);
    if (!f.owner) return hit;
    hit.owner = f.owner;
    Clip* below = nullptr;  // the child of the current clip on the way up
    for (Clip* c = f.owner; c; below = c, c = c->parent()) {
        if (!c->isControl()) continue;
        hit.control = c;
        hit.part = below ? below->depth() : f.item;
        break;
    }
    return hit;
}

std::optional<Point> toLocal(const Clip& c, Point p) {
    std::vector<const Clip*> chain;
    for (const Clip* k = &c; k && k->parent(); k = k->parent()) chain.push_back(k);
    // Outermost placement first, since each one expects a point already in its parent's space, at
    // the parent's current frame.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Clip* k = *it;
        if (!k->placement()) continue;
        Point q;
        if (!intoPlacement(placementAt(*k->placement(), k->parent()->currentFrame()), p, q)) return std::nullopt;
        p = q;
    }
    return p;
}

double sliderThumbX(const SliderDef& s, double value) {
    double r = s.height / 2, track = s.width - 2 * r;
    // Without a track the thumb sits in the middle; with an empty value range it rests at the left
    // end, avoiding a division by zero.
    if (track <= 0 || s.max == s.min) return track <= 0 ? s.width / 2 : r;
    // With width 200, height 24 and range 0..1, r is 12 and track 176, so value 0.5 puts the thumb
    // at 100.
    double t = std::clamp((value - s.min) / (s.max - s.min), 0.0, 1.0);
    return r + t * track;
}

double sliderValueAt(const SliderDef& s, double localX) {
    double r = s.height / 2, track = s.width - 2 * r;
    if (track <= 0 || !std::isfinite(localX)) return s.min;
    // Dragging past either end holds the value at that limit. In the same slider, x 56 gives t =
    // 44 / 176 = 0.25.
    double t = std::clamp((localX - r) / track, 0.0, 1.0);
    return s.min + t * (s.max - s.min);
}

}  // namespace lp
