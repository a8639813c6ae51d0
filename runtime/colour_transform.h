#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lp {

// A multiplier and an offset per channel. A pixel's channel shows as
// value * multiplier + offset, limited to 0..255.
struct ColourTransform {
    double rm = 1, gm = 1, bm = 1, am = 1;
    double ro = 0, go = 0, bo = 0, ao = 0;

    bool isIdentity() const {
        return rm == 1 && gm == 1 && bm == 1 && am == 1 && ro == 0 && go == 0 && bo == 0 && ao == 0;
    }
    bool operator==(const ColourTransform&) const = default;

    static std::uint8_t apply(std::uint8_t v, double m, double o) {
        double r = static_cast<double>(v) * m + o;
        if (!(r > 0)) return 0;  // also catches NaN
        if (r >= 255) return 255;
        return static_cast<std::uint8_t>(std::lround(r));
    }
};

}  // namespace lp
