/*
 * Hands out stretched frames, feeding the engine a block of the file only when it has none ready.
 * Once the file gives no more, the output's length is fixed and silence goes in instead. Output
 * ends at that length, or when the silence passes its limit.
 */
#include "platform/audio/track_stretch.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/mixer.h"

namespace lp::audio {

namespace {
// Silence after the file's end, at most: far more than any engine holds
// back, so a stretcher that never gives its last frames ends the track
// instead of spinning.
constexpr std::int64_t kMostTail = kRate;  // 1 s
}  // namespace

TrackStretch::TrackStretch(double speed, int channels, StretchEngine engine)
    : stretcher_(engine == StretchEngine::TimeDomain ? makeSoundTouch(speed, channels)
                                                     : makeRubberBand(speed, channels, engine)),
      speed_(speed),
      frames_(kStretchBlock) {}

TrackStretch::~TrackStretch() = default;

void TrackStretch::feed(SoundFile& file) {
    const std::size_t want = stretcher_->wanted();
    std::size_t got = total_ < 0 ? file.read(frames_.data(), want) : 0;
    if (got > 0) {
        read_ += static_cast<std::int64_t>(got);
    } else {
        // Set once, at the first empty read; the file is not read after that. 44100 frames at
        // speed 0.5 make 88200.
        if (total_ < 0) total_ = std::llround(static_cast<double>(read_) / speed_);
        std::fill(frames_.begin(), frames_.end(), Frame{});
        got = want;
        silence_ += static_cast<std::int64_t>(got);
    }
    stretcher_->put(frames_.data(), got);
}

std::size_t TrackStretch::pull(SoundFile& file, Frame* out, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        if (total_ >= 0 && (made_ >= total_ || silence_ > kMostTail)) break;
        std::size_t k = stretcher_->take(out + done, n - done);
        if (k == 0) {
            feed(file);
            // A failed read looks like the file's end to feed, so the error is checked here.
            if (!file.error().empty()) break;
            continue;
        }
        // Cuts off the silence behind the sound: with 88200 due and 88000 made, 1024 taken count
        // as 200.
        if (total_ >= 0)
            k = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(k), total_ - made_));
        made_ += static_cast<std::int64_t>(k);
        done += k;
    }
    return done;
}

}  // namespace lp::audio
