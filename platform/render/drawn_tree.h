#pragma once
// What the renderer walks to draw a clip: the child placed at a depth and a
// button's look in its state. The renderer and the picture's key both read
// the tree through these, so that the key sees what is drawn.

#include <algorithm>
#include <memory>
#include <vector>

#include "runtime/clip.h"

namespace lp {

inline const Clip* childAtDepth(const Clip& c, int depth) {
    const auto& kids = c.children();
    auto it = std::lower_bound(kids.begin(), kids.end(), depth,
                               [](const std::unique_ptr<Clip>& k, int d) { return k->depth() < d; });
    if (it == kids.end() || (*it)->depth() != depth) return nullptr;
    return it->get();
}

inline const std::vector<Item>& lookOf(const SymbolDef& def, ButtonState state) {
    const ButtonLooks& l = def.looks;
    if (state == ButtonState::Over && !l.over.empty()) return l.over;
    if (state == ButtonState::Down && !l.down.empty()) return l.down;
    return l.up;
}

}  // namespace lp
