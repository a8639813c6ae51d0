#pragma once
// The master clock that decides how many ticks are due. The windowed player
// asks it once per display frame; the audio engine provides one counted from
// the samples the sound card has played, and the monotonic clock stands in
// where there is no audio device.

#include <chrono>
#include <cstdint>

namespace lp {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds of playing time since the start of the run; does not advance
    // while held.
    virtual double seconds() = 0;
    // Holds or releases the clock (the application goes to the background).
    virtual void hold(bool held) = 0;
};

class MonotonicClock : public Clock {
public:
    double seconds() override {
        auto now = std::chrono::steady_clock::now();
        if (held_) return banked_;
        return banked_ + std::chrono::duration<double>(now - since_).count();
    }
    void hold(bool held) override {
        if (held == held_) return;
        auto now = std::chrono::steady_clock::now();
        if (held)
            banked_ += std::chrono::duration<double>(now - since_).count();
        else
            since_ = now;
        held_ = held;
    }

private:
    std::chrono::steady_clock::time_point since_ = std::chrono::steady_clock::now();
    double banked_ = 0;
    bool held_ = false;
};

// How many ticks are due at a given playing time: tick n is due at n / fps.
inline std::int64_t ticksDueAt(double seconds, double fps) { return static_cast<std::int64_t>(seconds * fps + 1e-9); }

}  // namespace lp
