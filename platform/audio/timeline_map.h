#pragma once
// Where the timeline stands against the mix. At speed s the timeline runs
// s seconds for every second of sound played, so tick n begins at mix frame
// out0 + floor((n - tick0) * 44100 / (fps * s)), from the tick and frame at
// which the speed last changed. The same line, read the other way, turns the
// played samples into the timeline's seconds: the players' one clock.

#include <cstdint>

#include "platform/audio/audio_engine.h"
#include "platform/audio/mixer.h"

namespace lp::audio {

class TimelineMap {
public:
    explicit TimelineMap(double fps) : fps_(fps) {}

    double speed() const { return speed_; }
    // The first mix frame of tick n (n at or after the last change).
    std::int64_t frameAtTick(std::int64_t n) const { return out0_ + framesAtTick(n - tick0_, fps_ * speed_); }
    // Mix frames one tick spans at the present speed (the longest of them).
    std::int64_t framesPerTick() const { return framesAtTick(1, fps_ * speed_) + 1; }
    // The timeline's seconds when the mix has played `played` seconds.
    double timelineSeconds(double played) const {
        return static_cast<double>(tick0_) / fps_ + (played - static_cast<double>(out0_) / kRate) * speed_;
    }
    // Tick 0 begins at mix frame `frame` (a card that played before the
    // timeline started).
    void startAt(std::int64_t frame) { out0_ = frame; }
    // The timeline waits `frames` of the mix: every tick from the present
    // one on begins that much later (a voice whose frame the card has
    // already taken starts where the card has not, and the picture with it).
    void delay(std::int64_t frames) { out0_ += frames; }
    // From tick n on, the timeline runs at `speed`.
    void setSpeed(double speed, std::int64_t n) {
        out0_ = frameAtTick(n);
        tick0_ = n;
        speed_ = speed;
    }

private:
    double fps_;
    double speed_ = 1;
    std::int64_t tick0_ = 0;
    std::int64_t out0_ = 0;
};

}  // namespace lp::audio
