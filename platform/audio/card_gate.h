#pragma once
// The one way in from a sound card's thread to the engine. The card's
// thread renders only while it can move the gate from idle to rendering;
// closing waits for a render in progress and from then on the card's
// thread gets silence. A card that hangs (its thread blocked inside the
// sound system) is never joined, so its gate is left to it, closed, when
// the engine goes: whenever that thread wakes it touches the gate only.

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "platform/audio/sound_file.h"

namespace lp::audio {

class CardGate {
public:
    // frames to fill; queued: frames taken before these and not yet heard,
    // as the sound system reports it, or -1 where it cannot say.
    using Render = std::function<void(Frame* out, std::size_t frames, std::int64_t queued)>;
    explicit CardGate(Render render) : render_(std::move(render)) {}

    // The card's thread.
    void pass(Frame* out, std::size_t frames, std::int64_t queued) {
        int idle = kIdle;
        if (!state_.compare_exchange_strong(idle, kRendering, std::memory_order_acquire)) {
            std::fill(out, out + frames, Frame{});
            return;
        }
        render_(out, frames, queued);
        state_.store(kIdle, std::memory_order_release);
    }

    // Main thread: after close returns, no render runs or begins.
    void close() {
        int idle = kIdle;
        while (!state_.compare_exchange_weak(idle, kClosed, std::memory_order_acq_rel) && idle != kClosed) {
            idle = kIdle;
            std::this_thread::yield();
        }
    }

private:
    static constexpr int kIdle = 0, kRendering = 1, kClosed = 2;
    std::atomic<int> state_{kIdle};
    Render render_;
};

// Keeps what a hung card's thread may still use for the rest of the run,
// reachable from here (so a leak checker sees it kept, not lost). Main
// thread only.
inline void keepForTheRun(const void* p) {
    static auto* kept = new std::vector<const void*>;
    kept->push_back(p);
}

}  // namespace lp::audio
