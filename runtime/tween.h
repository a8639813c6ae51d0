#pragma once
#include "runtime/defs.h"

namespace lp {

// Where an item stands on a frame of its timeline: its keys tweened
// linearly; before the first key it holds the first, after the last the last.
inline Keyframe placementAt(const Item& item, int frame) {
    const auto& k = item.keys;
    if (k.empty()) return Keyframe{frame};
    if (frame <= k.front().frame) return k.front();
    if (frame >= k.back().frame) return k.back();
    for (std::size_t i = 1; i < k.size(); ++i) {
        if (frame <= k[i].frame) {
            const Keyframe& a = k[i - 1];
            const Keyframe& b = k[i];
            double t = static_cast<double>(frame - a.frame) / static_cast<double>(b.frame - a.frame);
            auto mix = [t](double p, double q) { return p + (q - p) * t; };
            return Keyframe{frame,
                            mix(a.x, b.x),
                            mix(a.y, b.y),
                            mix(a.scaleX, b.scaleX),
                            mix(a.scaleY, b.scaleY),
                            mix(a.alpha, b.alpha)};
        }
    }
    return k.back();
}

inline bool activeOn(const Item& item, int frame) { return item.from <= frame && frame <= item.to; }

}  // namespace lp
