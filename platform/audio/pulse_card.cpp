#include "platform/audio/pulse_card.h"

#include <pulse/error.h>

#include <chrono>

#include "platform/audio/mixer.h"

namespace lp::audio {

namespace {
// How long a server may take to accept the connection and the stream
// before the card gives up on it (SDL's device plays instead).
constexpr auto kConnectFor = std::chrono::seconds(3);

void wake(pa_threaded_mainloop* m) { pa_threaded_mainloop_signal(m, 0); }
void onContext(pa_context*, void* m) { wake(static_cast<pa_threaded_mainloop*>(m)); }
void onStream(pa_stream*, void* m) { wake(static_cast<pa_threaded_mainloop*>(m)); }
void onWritable(pa_stream*, std::size_t, void* m) { wake(static_cast<pa_threaded_mainloop*>(m)); }

// Locks the mainloop for a scope.
struct Locked {
    explicit Locked(pa_threaded_mainloop* m) : m_(m) { pa_threaded_mainloop_lock(m_); }
    ~Locked() { pa_threaded_mainloop_unlock(m_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    pa_threaded_mainloop* m_;
};
}  // namespace

std::unique_ptr<PulseCard> PulseCard::open(int bufferFrames, CardGate* gate, std::string& why) {
    std::unique_ptr<PulseCard> card(new PulseCard(bufferFrames, gate));
    if (!card->connect(why)) return nullptr;
    card->thread_ = std::thread([c = card.get()] { c->run(); });
    return card;
}

PulseCard::PulseCard(int bufferFrames, CardGate* gate) : gate_(gate), buffer_(static_cast<std::size_t>(bufferFrames)) {}

bool PulseCard::connect(std::string& why) {
    mainloop_ = pa_threaded_mainloop_new();
    if (!mainloop_) {
        why = "no memory for the sound server's mainloop";
        return false;
    }
    context_ = pa_context_new(pa_threaded_mainloop_get_api(mainloop_), "lessonplayer");
    if (!context_) {
        why = "no memory for the sound server's context";
        return false;
    }
    pa_context_set_state_callback(context_, onContext, mainloop_);
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0 ||
        pa_threaded_mainloop_start(mainloop_) < 0) {
        why = pa_strerror(pa_context_errno(context_));
        return false;
    }
    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_FLOAT32NE;
    spec.rate = kRate;
    spec.channels = 2;
    const auto bytes = static_cast<std::uint32_t>(buffer_.size() * sizeof(Frame));
    // The server keeps about kTargetBuffers buffers queued in all (its own
    // latency included): room for a write that comes late on a busy
    // machine. PULSE_LATENCY_MSEC, where set, overrides it inside libpulse.
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = bytes * kTargetBuffers;
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = bytes;
    attr.fragsize = static_cast<std::uint32_t>(-1);

    // Polled rather than waited on, so that a server that never answers
    // costs the time limit, not the run.
    const auto until = std::chrono::steady_clock::now() + kConnectFor;
    auto waitFor = [&](auto ready) {
        for (;;) {
            {
                Locked lock(mainloop_);
                if (int r = ready(); r != 0) return r > 0;
            }
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    auto contextReady = [&] {
        pa_context_state_t s = pa_context_get_state(context_);
        return s == PA_CONTEXT_READY ? 1 : PA_CONTEXT_IS_GOOD(s) ? 0 : -1;
    };
    // Waits for a state; on failure says why: the server's own error, or
    // `silent` when it never answered.
    auto reach = [&](auto ready, const char* silent) {
        if (waitFor(ready)) return true;
        Locked lock(mainloop_);
        why = ready() == 0 ? silent : pa_strerror(pa_context_errno(context_));
        return false;
    };
    if (!reach(contextReady, "the sound server did not answer")) return false;
    {
        Locked lock(mainloop_);
        stream_ = pa_stream_new(context_, "lesson", &spec, nullptr);
        if (!stream_) {
            why = pa_strerror(pa_context_errno(context_));
            return false;
        }
        pa_stream_set_state_callback(stream_, onStream, mainloop_);
        pa_stream_set_write_callback(stream_, onWritable, mainloop_);
        // No interpolation and no timing updates of the server's own: the
        // card asks for a snapshot before each write and reads it fresh.
        auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY);
        if (pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0) {
            why = pa_strerror(pa_context_errno(context_));
            return false;
        }
    }
    auto streamReady = [&] {
        pa_stream_state_t s = pa_stream_get_state(stream_);
        return s == PA_STREAM_READY ? 1 : PA_STREAM_IS_GOOD(s) ? 0 : -1;
    };
    return reach(streamReady, "the sound server did not open the stream");
}

PulseCard::~PulseCard() {
    stop(1e9);
    close();
}

void PulseCard::close() {
    if (!mainloop_) return;
    {
        Locked lock(mainloop_);
        if (stream_) {
            pa_stream_set_state_callback(stream_, nullptr, nullptr);
            pa_stream_set_write_callback(stream_, nullptr, nullptr);
            pa_stream_disconnect(stream_);
            pa_stream_unref(stream_);
        }
        if (context_) {
            pa_context_set_state_callback(context_, nullptr, nullptr);
            pa_context_disconnect(context_);
            pa_context_unref(context_);
        }
    }
    pa_threaded_mainloop_stop(mainloop_);
    pa_threaded_mainloop_free(mainloop_);
    mainloop_ = nullptr;
}

bool PulseCard::stop(double seconds) {
    if (!thread_.joinable()) return true;
    {
        Locked lock(mainloop_);
        stop_ = true;
        wake(mainloop_);
    }
    std::unique_lock lock(mutex_);
    if (!cv_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return ended_; })) return false;
    lock.unlock();
    thread_.join();
    return true;
}

void PulseCard::abandon(std::unique_ptr<PulseCard> card) {
    if (card->mainloop_) {
        Locked lock(card->mainloop_);
        card->stop_ = true;
        wake(card->mainloop_);
    }
    if (card->thread_.joinable()) card->thread_.detach();
    keepForTheRun(card.release());  // its thread may still use it
}

void PulseCard::pause(bool paused) {
    Locked lock(mainloop_);
    paused_ = paused;
    wake(mainloop_);
}

void PulseCard::run() {
    loop();
    std::lock_guard lock(mutex_);
    ended_ = true;
    cv_.notify_all();
}

bool PulseCard::alive() const {
    return PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)) && PA_STREAM_IS_GOOD(pa_stream_get_state(stream_));
}

// Asks the server where its playing stands now and waits for the answer,
// then reads from it how far the frames written so far are ahead of the
// one heard: the stream's queue and the sink's latency. Not interpolated:
// a snapshot a second old, run on at the nominal rate, would stand for
// wherever in its block the sink was when it was taken.
bool PulseCard::freshLatency(std::int64_t& queued) {
    timed_ = false;
    pa_operation* o = pa_stream_update_timing_info(
        stream_,
        [](pa_stream*, int, void* self) {
            auto* card = static_cast<PulseCard*>(self);
            card->timed_ = true;
            wake(card->mainloop_);
        },
        this);
    if (!o) return false;
    while (!timed_ && !stop_ && alive()) pa_threaded_mainloop_wait(mainloop_);
    if (!timed_) pa_operation_cancel(o);
    pa_operation_unref(o);
    if (!timed_) return false;
    pa_usec_t usec = 0;
    int negative = 0;
    if (pa_stream_get_latency(stream_, &usec, &negative) < 0) return false;
    queued = negative ? 0 : static_cast<std::int64_t>(usec * kRate / 1000000);
    return true;
}

void PulseCard::loop() {
    const std::size_t bytes = buffer_.size() * sizeof(Frame);
    Locked lock(mainloop_);
    for (;;) {
        while (!stop_ && alive() && (paused_ || pa_stream_writable_size(stream_) < bytes))
            pa_threaded_mainloop_wait(mainloop_);
        if (stop_) return;
        std::int64_t queued = -1;
        if (!alive()) break;
        if (!freshLatency(queued)) {
            if (stop_) return;
            break;
        }
        // Rendered unlocked: the mainloop's thread goes on answering the
        // server meanwhile.
        pa_threaded_mainloop_unlock(mainloop_);
        gate_->pass(buffer_.data(), buffer_.size(), queued);
        pa_threaded_mainloop_lock(mainloop_);
        if (!alive() || pa_stream_write(stream_, buffer_.data(), bytes, nullptr, 0, PA_SEEK_RELATIVE) < 0) break;
    }
    lost_.store(true, std::memory_order_release);
}

}  // namespace lp::audio
