/*
 * Reads the whole text as a number and accepts it only if it matches a listed speed.
 */
#include "runtime/playing_speed.h"

#include <charconv>
#include <cmath>

namespace lp {

std::optional<double> parsePlayingSpeed(std::string_view text) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    // Returns the listed value itself, without any rounding difference.
    for (double s : kPlayingSpeeds)
        if (std::fabs(v - s) < 1e-9) return s;
    return std::nullopt;
}

}  // namespace lp
