#include "platform/audio/played_clock.h"

#include <algorithm>
#include <cmath>

namespace lp::audio {

namespace {
// Takes that come at more than this many times real time fill the queue; a
// crystal off by a few per cent, or a take a little early, is no fill.
constexpr double kFilling = 1.25;
constexpr double kMostFillFor = 1.0;  // seconds: a card still "filling" then has a queue no larger
}  // namespace

PlayedClock::PlayedClock(int rate, std::int64_t statedLatency, Now now)
    : rate_(rate), latency_(statedLatency), now_(std::move(now)) {
    created_ = now_();
    resumed_ = created_;
}

// A sequence lock without fences: the writer's first step is an acquiring
// read-modify-write, so its stores cannot move above it; the reader's last
// step is a releasing one (adding nothing), so its loads cannot move below.
void PlayedClock::took(std::int64_t start, std::int64_t frames, std::int64_t queued) {
    double t = now_();
    if (queued >= 0)
        latency_.store(smoothed(t, start, queued), std::memory_order_relaxed);
    else if (!measured_)
        measure(t, start, frames);
    taken_.fetch_add(frames, std::memory_order_relaxed);
    std::int64_t latency = latency_.load(std::memory_order_relaxed);
    std::uint32_t s = seq_.fetch_add(1, std::memory_order_acquire);  // odd: being written
    heard_.store(start - latency, std::memory_order_relaxed);
    // A card that reports its queue is taken at its word: the time runs on
    // through everything it holds (a pulse server asks for its sound in
    // bursts far apart at a long latency). Else at most to the next buffer.
    frames_.store(queued >= 0 ? frames + queued : frames, std::memory_order_relaxed);
    time_.store(t, std::memory_order_relaxed);
    valid_.store(true, std::memory_order_relaxed);
    seq_.store(s + 2, std::memory_order_release);
}

// A server's figure jumps about as it asks for sound in bursts and dates
// its timing now and then; the frame heard runs on at the card's steady
// rate. So the line through the latest reports (the median of where each
// puts the frame heard at time 0) gives the latency now.
std::int64_t PlayedClock::smoothed(double t, std::int64_t start, std::int64_t queued) {
    reported_[next_++ % reported_.size()] = static_cast<double>(start - queued) - t * rate_;
    std::size_t n = std::min(next_, reported_.size());
    std::array<double, kReports> sorted{};
    std::copy_n(reported_.begin(), n, sorted.begin());
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(n / 2),
                     sorted.begin() + static_cast<std::ptrdiff_t>(n));
    double heard = sorted[n / 2] + t * rate_;
    return start - static_cast<std::int64_t>(std::lround(heard));
}

void PlayedClock::measure(double t, std::int64_t start, std::int64_t frames) {
    if (!begun_) {
        begun_ = true;
        firstTime_ = lastTime_ = t;
        firstStart_ = start;
        lastFrames_ = frames;
        return;
    }
    // Still filling while this take came before the card could have played
    // a good part of the one before.
    bool filling =
        (t - lastTime_) * rate_ * kFilling < static_cast<double>(lastFrames_) && t - firstTime_ <= kMostFillFor;
    if (filling)
        early_ =
            std::max(early_, start - firstStart_ - static_cast<std::int64_t>(std::floor((t - firstTime_) * rate_)));
    else
        measured_ = true;
    latency_.store(early_, std::memory_order_relaxed);
    lastTime_ = t;
    lastFrames_ = frames;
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
