#pragma once
// The playing time counted from the frames that the sound card has played.
// The card's thread reports each buffer it takes; between two buffers the
// time runs on at the nominal rate, but never past what the next buffer
// will report, so the clock follows the card's own crystal: however fast or
// slow that runs against the system clock, the ticks it drives stay where
// the sound is.

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>

namespace lp::audio {

class PlayedClock {
public:
    using Now = std::function<double()>;  // seconds on a monotonic clock
    PlayedClock(int rate, std::int64_t latencyFrames, Now now);

    // The card's thread: it has just taken frames [start, start + frames)
    // of the mix. The card plays a buffer's worth behind what it takes.
    void took(std::int64_t start, std::int64_t frames);

    // Main thread. Seconds of playing time; never goes back; stands still
    // while held.
    double seconds();
    void hold(bool held);
    bool held() const { return held_; }
    // Seconds since the card last took a buffer, not counting holds (a card
    // that stops taking buffers has been lost).
    double quietFor();

private:
    struct Anchor {
        std::int64_t heard = 0;  // frame sounding at `time`
        std::int64_t frames = 0;
        double time = 0;
        bool valid = false;
    };
    Anchor anchor() const;

    const int rate_;
    const std::int64_t latency_;
    Now now_;
    // A sequence lock over the anchor: odd while the card's thread writes.
    mutable std::atomic<std::uint32_t> seq_{0};
    std::atomic<std::int64_t> heard_{0};
    std::atomic<std::int64_t> frames_{0};
    std::atomic<double> time_{0};
    std::atomic<bool> valid_{false};

    // Main thread only.
    double last_ = 0;
    double resumed_ = 0;  // when the last hold ended
    double created_ = 0;
    bool held_ = false;
};

}  // namespace lp::audio
