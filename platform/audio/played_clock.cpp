#include "platform/audio/played_clock.h"

#include <algorithm>
#include <cmath>

namespace lp::audio {

namespace {
constexpr double kMeasureFor = 0.5;  // seconds of takes that show the queue's depth (a card 0.1 % off: 0.5 ms)
}

PlayedClock::PlayedClock(int rate, std::int64_t statedLatency, Now now)
    : rate_(rate), latency_(statedLatency), now_(std::move(now)) {
    created_ = now_();
    resumed_ = created_;
}

// A sequence lock without fences: the writer's first step is an acquiring
// read-modify-write, so its stores cannot move above it; the reader's last
// step is a releasing one (adding nothing), so its loads cannot move below.
void PlayedClock::took(std::int64_t start, std::int64_t frames) {
    double t = now_();
    if (takes_ == 0) {
        firstTake_ = t;
        firstStart_ = start;
    }
    if (t - firstTake_ <= kMeasureFor) {
        // Taken beyond what has played since the first take (whose frames
        // the empty card began to play at once): what waits in the queue.
        auto ahead = start - firstStart_ - static_cast<std::int64_t>(std::floor((t - firstTake_) * rate_));
        deepest_ = std::max(deepest_, ahead);
        if (++takes_ >= 2) latency_.store(deepest_, std::memory_order_relaxed);
    }
    std::int64_t latency = latency_.load(std::memory_order_relaxed);
    std::uint32_t s = seq_.fetch_add(1, std::memory_order_acquire);  // odd: being written
    heard_.store(start - latency, std::memory_order_relaxed);
    frames_.store(frames, std::memory_order_relaxed);
    time_.store(t, std::memory_order_relaxed);
    valid_.store(true, std::memory_order_relaxed);
    seq_.store(s + 2, std::memory_order_release);
}

PlayedClock::Anchor PlayedClock::anchor() const {
    Anchor a;
    for (;;) {
        std::uint32_t s1 = seq_.load(std::memory_order_acquire);
        if (s1 & 1) continue;
        a.heard = heard_.load(std::memory_order_relaxed);
        a.frames = frames_.load(std::memory_order_relaxed);
        a.time = time_.load(std::memory_order_relaxed);
        a.valid = valid_.load(std::memory_order_relaxed);
        if (seq_.fetch_add(0, std::memory_order_release) == s1) return a;
    }
}

double PlayedClock::seconds() {
    if (held_) return last_;
    Anchor a = anchor();
    if (!a.valid) return last_;
    double since = now_() - std::max(a.time, resumed_);
    double extra = std::clamp(since * rate_, 0.0, static_cast<double>(a.frames));
    double t = (static_cast<double>(a.heard) + extra) / rate_;
    last_ = std::max(last_, t);
    return last_;
}

void PlayedClock::hold(bool held) {
    if (held == held_) return;
    if (held) {
        seconds();
        held_ = true;
    } else {
        held_ = false;
        resumed_ = now_();
    }
}

double PlayedClock::quietFor() {
    if (held_) return 0;
    Anchor a = anchor();
    return now_() - std::max({a.valid ? a.time : created_, resumed_});
}

}  // namespace lp::audio
