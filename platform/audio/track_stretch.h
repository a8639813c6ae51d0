#pragma once
// A track's sound slowed down with its pitch kept, fed from the file a block
// at a time as the decoder asks for frames. The file's frame x comes out at
// x / speed, within a few ms, so a sentence still starts on its label, with
// no gap and no click, and nothing of it runs ahead into the sentence
// before; the sound lasts 1 / speed times the frames read, and silence
// pushes the last of them through at the file's end. A stretcher is made
// for each voice, so no sound of an earlier place is left in it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/sound_file.h"
#include "platform/audio/track_stretch_engines.h"

namespace lp::audio {

class TrackStretch {
public:
    // The engine the player stretches with: SoundTouch's time-domain
    // stretch keeps a voice's pitch as well as mpv's and within a few
    // tenths of a cent of Rubber Band's, at a tenth of Rubber Band's CPU
    // (docs/performance.md measures each; bench/stretch_bench.cpp).
    static constexpr StretchEngine kEngine = StretchEngine::TimeDomain;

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

    std::unique_ptr<Stretcher> stretcher_;
    double speed_;
    std::int64_t read_ = 0;      // the file's frames put in
    std::int64_t made_ = 0;      // stretched frames handed out
    std::int64_t total_ = -1;    // all there will be, once the file's end has gone in
    std::int64_t silence_ = 0;   // frames of silence put in after the end
    std::vector<Frame> frames_;  // kStretchBlock
};

}  // namespace lp::audio
