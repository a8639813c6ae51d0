/*
 * Walks the clip tree from the root in the renderer's order and folds what each visited clip shows
 * into one running 64-bit value. Key::clip adds a clip's own state, then Key::items goes through
 * its list and calls back into Key::clip for child clips. Each add mixes into the result of the
 * one before, so the order of the calls is part of the key.
 */
#include "platform/render/picture_key.h"

#include <bit>
#include <functional>
#include <string>

#include "platform/render/drawn_tree.h"
#include "runtime/tween.h"

namespace lp {

namespace {

// The renderer's depth bound, past which it draws nothing.
constexpr int kMaxDepth = 64;

class Key {
public:
    void add(std::uint64_t v) {
        // splitmix64's finaliser over the running value: every bit of v
        // reaches every bit of the key.
        h_ += v + 0x9e3779b97f4a7c15ull;
        h_ = (h_ ^ (h_ >> 30)) * 0xbf58476d1ce4e5b9ull;
        h_ = (h_ ^ (h_ >> 27)) * 0x94d049bb133111ebull;
        h_ ^= h_ >> 31;
    }
    // Negative zero equals zero but has other bits, so both are folded to 0.0 before the cast;
    // otherwise equal placements could give unequal keys.
    void add(double v) { add(std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v)); }
    // Addresses stand for identity, so a key can be compared only with others made in the same
    // run.
    void add(const void* p) { add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
    void add(const Keyframe& kf) { add(kf.x), add(kf.y), add(kf.scaleX), add(kf.scaleY), add(kf.alpha); }
    std::uint64_t value() const { return h_; }

    void clip(const Clip& c, int depth);

private:
    void items(const std::vector<Item>& items, int frame, const Clip& owner, int depth);
    std::uint64_t h_ = 0;
};

void Key::clip(const Clip& c, int depth) {
    if (depth > kMaxDepth || !c.visible()) return;
    add(&c);
    const ColourTransform& t = c.colourTransform();
    for (double v : {t.rm, t.gm, t.bm, t.am, t.ro, t.go, t.bo, t.ao}) add(v);
    // The tween belongs to the parent's timeline, hence the parent's frame. A clip faded to zero
    // alpha is still added, which can cost a needless redraw but cannot hide a change.
    if (c.placement() && c.parent()) add(placementAt(*c.placement(), c.parent()->currentFrame()));
    const SymbolDef& def = c.def();
    switch (def.kind) {
        case SymbolKind::Clip:
            items(def.items, c.currentFrame(), c, depth);
            break;
        case SymbolKind::Button:
            items(lookOf(def, c.buttonState()), 1, c, depth);
            break;
        case SymbolKind::TextField:
            add(static_cast<std::uint64_t>(std::hash<std::string>{}(c.text())));
            add(static_cast<std::uint64_t>(c.text().size()));
            break;
        case SymbolKind::Slider:
            add(c.value());
            add(static_cast<std::uint64_t>(c.buttonState() != ButtonState::Up));
            break;
    }
    add(std::uint64_t{0xc105e});  // the end of the clip: a tree's shape is part of the key
}

void Key::items(const std::vector<Item>& list, int frame, const Clip& owner, int depth) {
    // The list's address tells a button's looks apart. A button with no Over look falls back to
    // its Up list, so pointing at it leaves the key as it was.
    add(&list);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Item& item = list[i];
        if (!activeOn(item, frame)) continue;
        add(static_cast<std::uint64_t>(i));
        if (item.isChild()) {
            if (const Clip* kid = childAtDepth(owner, static_cast<int>(i))) clip(*kid, depth + 1);
            continue;
        }
        add(placementAt(item, frame));
    }
}

}  // namespace

std::uint64_t pictureKey(const Stage& stage) {
    Key k;
    k.add(static_cast<std::uint64_t>(stage.started()));
    if (stage.started()) k.clip(stage.root(), 0);
    return k.value();
}

}  // namespace lp
