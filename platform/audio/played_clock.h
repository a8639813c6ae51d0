#pragma once
// The playing time counted from the frames that the sound card has played.
// The card's thread reports each buffer it takes; between two buffers the
// time runs on at the nominal rate, but never past what the next buffer
// will report, so the clock follows the card's own crystal: however fast or
// slow that runs against the system clock, the ticks it drives stay where
// the sound is.
//
// How far the card plays behind what it takes: where the sound system
// reports the frames it holds (a pulse server does), that figure, buffer
// by buffer. Where it cannot, it is measured as the card starts: a card
// opened running fills its queue with its first takes, which come far
// faster than real time, and from then on takes what it plays. The queue
// is how far those first takes ran ahead of the time elapsed; the first
// take at the card's own pace ends the measure. Only the fill counts, so
// a crystal that runs fast or slow at first (takes a few per cent quicker
// than real time) adds nothing, and neither does a later burst (a card
// that underran and refilled holds no more than before). Sound servers
// often hold several of the stated buffers.

#include <array>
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
    // of the mix; queued: the frames taken before them and not yet heard,
    // if the sound system said (else -1).
    void took(std::int64_t start, std::int64_t frames, std::int64_t queued = -1);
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
    // The card has taken a quarter second of sound: past its start (a sound server
    // may sit on its first buffers while its sink settles).
    bool steady() const { return taken_.load(std::memory_order_relaxed) >= rate_ / 4; }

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
    void measure(double t, std::int64_t start, std::int64_t frames);
    std::int64_t smoothed(double t, std::int64_t start, std::int64_t queued);
    static constexpr std::size_t kReports = 63;  // the latest reports the latency is drawn from
    std::array<double, kReports> reported_{};
    std::size_t next_ = 0;
    bool begun_ = false;  // the first take was seen
    double firstTime_ = 0, lastTime_ = 0;
    std::int64_t firstStart_ = 0, lastFrames_ = 0;
    std::int64_t early_ = 0;  // the most taken beyond the time elapsed while it filled
    bool measured_ = false;
    // A sequence lock over the anchor: odd while the card's thread writes.
    mutable std::atomic<std::uint32_t> seq_{0};
    std::atomic<std::int64_t> heard_{0};
    std::atomic<std::int64_t> frames_{0};
    std::atomic<double> time_{0};
    std::atomic<bool> valid_{false};
    std::atomic<std::int64_t> taken_{0};

    // Main thread only.
    double last_ = 0;
    double resumed_ = 0;  // when the last hold ended
    double created_ = 0;
    bool held_ = false;
};

}  // namespace lp::audio
