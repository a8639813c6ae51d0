#pragma once
// The inner loop of the mixer: a stretch of the buffer that the same voices
// cover, summed, times the gains and clipped, in one pass over the frames.

#include <cstddef>

#include "platform/audio/sound_file.h"

namespace lp::audio {

// out[i] = clamp((0 + src[0][i] + src[1][i] + ...) * gain, -1, 1) for each
// channel, the voices added in their order; k = 0 gives clamp(0 * gain).
// The result is the same float, bit for bit, as that expression with
// std::clamp: -0 becomes +0 where a voice sounds, and NaN stays NaN.
void mixSegment(Frame* out, std::size_t n, const Frame* const* src, std::size_t k, float gainL, float gainR);

}  // namespace lp::audio
