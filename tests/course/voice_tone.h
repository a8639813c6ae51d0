#pragma once
// A harmonic-rich tone whose pitch moves from f0 by `glide` semitones over
// its last `glideSeconds`, like a voice rather than a pure sine.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

inline std::vector<float> voiceTone(int rate, double f0, double seconds, double glide = 0, double glideSeconds = 0.5) {
    std::vector<float> out(static_cast<std::size_t>(seconds * rate));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double into = std::clamp((t - (seconds - glideSeconds)) / glideSeconds, 0.0, 1.0);
        phase += 2 * std::numbers::pi * f0 * std::pow(2.0, glide * into / 12) / rate;
        out[i] = static_cast<float>(0.3 * std::sin(phase) + 0.15 * std::sin(2 * phase) + 0.08 * std::sin(3 * phase));
    }
    return out;
}
