#pragma once
// Output to a PulseAudio server (or PipeWire's pulse server) through
// libpulse's simple API, on a thread of its own. Unlike SDL's device, it
// reports how much sound waits between the mix and the listener (the
// stream's buffer and the sink's latency, `pa_simple_get_latency`) with
// every buffer, so the clock can count the sample actually heard whatever
// the server's latency setting (PULSE_LATENCY_MSEC included).

#include <pulse/simple.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/card_gate.h"

namespace lp::audio {

class PulseCard {
public:
    // bufferFrames: frames rendered per write; the server is asked for a
    // total latency of kTargetBuffers of them. Null, with why set, when no
    // server answers. Starts paused.
    static std::unique_ptr<PulseCard> open(int bufferFrames, CardGate* gate, std::string& why);
    static constexpr int kTargetBuffers = 2;
    ~PulseCard();  // stops and joins its thread
    // Asks the thread to end and waits for it up to `seconds`; false if it
    // did not end (it is stuck in the sound system: abandon the card).
    bool stop(double seconds);
    PulseCard(const PulseCard&) = delete;
    PulseCard& operator=(const PulseCard&) = delete;

    void pause(bool paused);
    // The server went away (a write or a latency query failed): the
    // thread has ended.
    bool lost() const { return lost_.load(std::memory_order_acquire); }
    // A card whose thread is stuck in the sound system (a server that
    // stopped answering) cannot be joined: its thread is left to run on
    // its own and the card is never freed. Its gate must be closed first.
    static void abandon(std::unique_ptr<PulseCard> card);

private:
    PulseCard(pa_simple* stream, int bufferFrames, CardGate* gate);
    void run();
    void loop();

    pa_simple* stream_;
    CardGate* gate_;
    std::vector<Frame> buffer_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool paused_ = true;
    bool stop_ = false;
    bool ended_ = false;
    std::atomic<bool> lost_{false};
    std::thread thread_;
};

}  // namespace lp::audio
