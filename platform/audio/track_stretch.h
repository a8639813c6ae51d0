#pragma once
// A track's sound slowed down with its pitch and formants kept: Rubber
// Band's real-time stretcher, fed from the file a block at a time as the
// decoder asks for frames. The stretcher's input starts with the silence it
// asks for and its delay is cut from the output, so the first frame out is
// the file's first frame: a sentence still starts on its label, with no gap
// and no click.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/audio/sound_file.h"

namespace RubberBand {
class RubberBandStretcher;
}

namespace lp::audio {

// Rubber Band's engines: the faster (R2, a phase vocoder with transient
// detection), the finer (R3), and the finer with its short window (less
// CPU, a little less exact at low frequencies).
enum class StretchEngine { Faster, Finer, FinerShort };

class TrackStretch {
public:
    // The engine the player stretches with: of the three, the pitch kept
    // best at under half the finer engine's CPU (docs/performance.md
    // measures each; bench/stretch_bench.cpp).
    static constexpr StretchEngine kEngine = StretchEngine::FinerShort;

    // speed in (0, 1]: the sound lasts 1 / speed times as long. channels 1
    // stretches a mono file once (read doubled, played doubled).
    TrackStretch(double speed, int channels, StretchEngine engine = kEngine);
    ~TrackStretch();
    TrackStretch(const TrackStretch&) = delete;
    TrackStretch& operator=(const TrackStretch&) = delete;

    // Up to n stretched frames, reading on from file as needed. 0 once the
    // whole file has come out, or when a read fails (file.error() says why).
    std::size_t pull(SoundFile& file, Frame* out, std::size_t n);

private:
    void feed(SoundFile& file);

    std::unique_ptr<RubberBand::RubberBandStretcher> rb_;
    int channels_;
    std::size_t toSkip_ = 0;  // the stretcher's delay, still to be cut
    bool ended_ = false;      // the file's end has gone in
    std::vector<Frame> frames_;
    std::vector<float> planes_[2];
};

}  // namespace lp::audio
