#pragma once
// Output to a PulseAudio server (or PipeWire's pulse server) through
// libpulse's asynchronous API, written by a thread of its own. Unlike SDL's
// device, it reports how much sound waits between the mix and the listener
// with every buffer: before each write it asks the server for a fresh
// timing snapshot and reads the stream's queue and the sink's latency from
// it (`pa_stream_get_latency`, not interpolated), so the clock counts the
// sample actually heard whatever the server's latency setting
// (PULSE_LATENCY_MSEC included).

#include <pulse/context.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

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
    // The server went away (the stream or its connection failed, or a write
    // or a timing query did): the thread has ended.
    bool lost() const { return lost_.load(std::memory_order_acquire); }
    // A card whose thread is stuck in the sound system (a server that
    // stopped answering) cannot be joined: its thread is left to run on
    // its own and the card is never freed. Its gate must be closed first.
    static void abandon(std::unique_ptr<PulseCard> card);

private:
    PulseCard(int bufferFrames, CardGate* gate);
    bool connect(std::string& why);
    void close();
    void run();
    void loop();
    // With the mainloop locked: waits for the server's next event (or a
    // pause, stop or failure); false once the stream can go on no longer.
    bool alive() const;
    bool freshLatency(std::int64_t& queued);

    pa_threaded_mainloop* mainloop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    CardGate* gate_;
    std::vector<Frame> buffer_;
    // Guarded by the mainloop's lock; its condition wakes the thread.
    bool paused_ = true;
    bool stop_ = false;
    bool timed_ = false;  // the timing snapshot asked for has come
    // Guards ended_ only, so that stop can wait for it with a time limit.
    std::mutex mutex_;
    std::condition_variable cv_;
    bool ended_ = false;
    std::atomic<bool> lost_{false};
    std::thread thread_;
};

}  // namespace lp::audio
