#pragma once
// The stretching libraries behind TrackStretch, each wrapped to the same few
// calls: frames in, stretched frames out, as many as it has ready. Each
// wrapper lines its output up with its input (the first frame out is the
// first frame in) and allocates only when it is made.

#include <cstddef>
#include <memory>

#include "platform/audio/sound_file.h"

namespace lp::audio {

// SoundTouch's time-domain stretch (WSOLA: pieces of the sound itself, laid
// end to end where they match best), and Rubber Band's three phase-vocoder
// engines, their formants kept: the faster (R2), the finer (R3), and the
// finer with its short window.
enum class StretchEngine { TimeDomain, Faster, Finer, FinerShort };

class Stretcher {
public:
    virtual ~Stretcher() = default;
    // How many frames it would take next, 1 to kStretchBlock.
    virtual std::size_t wanted() const = 0;
    // n frames in, at most kStretchBlock.
    virtual void put(const Frame* in, std::size_t n) = 0;
    // Up to n stretched frames out; 0 when it needs more in.
    virtual std::size_t take(Frame* out, std::size_t n) = 0;
};

inline constexpr std::size_t kStretchBlock = 1024;  // frames in and out per call

// speed in (0, 1]; channels 1 or 2 (a mono file is stretched once and its
// frames doubled again on the way out).
std::unique_ptr<Stretcher> makeSoundTouch(double speed, int channels);
std::unique_ptr<Stretcher> makeRubberBand(double speed, int channels, StretchEngine engine);

}  // namespace lp::audio
