#pragma once
// The playing time counted from the frames that the sound card has played.
// The card's thread reports each buffer it takes; between two buffers the
// time runs on at the nominal rate, but never past what the next buffer
// will report, so the clock follows the card's own crystal: however fast or
// slow that runs against the system clock, the ticks it drives stay where
// the sound is.
//
// How far the card plays behind what it takes is measured, not assumed: a
// card fills its queue when it starts, so over its first half second the most it
// has taken beyond the time elapsed since its first buffer is the depth of
// that queue. Sound servers often hold several of the stated buffers.

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>

namespace lp::audio {

class PlayedClock {
public:
    using Now = std::function<double()>;  // seconds on a monotonic clock
    // statedLatency: the card's own figure, used until a second buffer
    // shows the real one.
    PlayedClock(int rate, std::int64_t statedLatency, Now now);

    // The card's thread: it has just taken frames [start, start + frames)
    // of the mix.
    void took(std::int64_t start, std::int64_t frames);
    // Frames between taking a frame and hearing it, as measured so far.
    std::int64_t latency() const { return latency_.load(std::memory_order_relaxed); }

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
    std::atomic<std::int64_t> latency_;
    Now now_;
    // The card's thread only: the measurement of its queue.
    double firstTake_ = 0;
    std::int64_t firstStart_ = 0;
    std::int64_t deepest_ = 0;
    int takes_ = 0;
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
