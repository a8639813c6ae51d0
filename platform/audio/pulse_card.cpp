#include "platform/audio/pulse_card.h"

#include <pulse/error.h>

#include <chrono>

#include "platform/audio/mixer.h"

namespace lp::audio {

std::unique_ptr<PulseCard> PulseCard::open(int bufferFrames, CardGate* gate, std::string& why) {
    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_FLOAT32NE;
    spec.rate = kRate;
    spec.channels = 2;
    const auto bytes = static_cast<std::uint32_t>(bufferFrames * sizeof(Frame));
    // The server keeps about kTargetBuffers buffers queued in all (its own
    // latency included): room for a write that comes late on a busy
    // machine. PULSE_LATENCY_MSEC, where set, overrides it inside libpulse.
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = bytes * kTargetBuffers;
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = bytes;
    attr.fragsize = static_cast<std::uint32_t>(-1);
    int error = 0;
    pa_simple* s =
        pa_simple_new(nullptr, "lessonplayer", PA_STREAM_PLAYBACK, nullptr, "lesson", &spec, nullptr, &attr, &error);
    if (!s) {
        why = pa_strerror(error);
        return nullptr;
    }
    return std::unique_ptr<PulseCard>(new PulseCard(s, bufferFrames, gate));
}

PulseCard::PulseCard(pa_simple* stream, int bufferFrames, CardGate* gate)
    : stream_(stream), gate_(gate), buffer_(static_cast<std::size_t>(bufferFrames)) {
    thread_ = std::thread([this] { run(); });
}

PulseCard::~PulseCard() {
    stop(1e9);
    pa_simple_free(stream_);
}

bool PulseCard::stop(double seconds) {
    if (!thread_.joinable()) return true;
    std::unique_lock lock(mutex_);
    stop_ = true;
    cv_.notify_all();
    if (!cv_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return ended_; })) return false;
    lock.unlock();
    thread_.join();
    return true;
}

void PulseCard::abandon(std::unique_ptr<PulseCard> card) {
    {
        std::lock_guard lock(card->mutex_);
        card->stop_ = true;
    }
    card->cv_.notify_all();
    if (card->thread_.joinable()) card->thread_.detach();
    keepForTheRun(card.release());  // its thread may still use it
}

void PulseCard::pause(bool paused) {
    {
        std::lock_guard lock(mutex_);
        paused_ = paused;
    }
    cv_.notify_all();
}

void PulseCard::run() {
    loop();
    std::lock_guard lock(mutex_);
    ended_ = true;
    cv_.notify_all();
}

void PulseCard::loop() {
    const std::size_t bytes = buffer_.size() * sizeof(Frame);
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            cv_.wait(lock, [&] { return stop_ || !paused_; });
            if (stop_) return;
        }
        int error = 0;
        pa_usec_t latency = pa_simple_get_latency(stream_, &error);
        if (latency == static_cast<pa_usec_t>(-1)) break;
        auto queued = static_cast<std::int64_t>(latency * kRate / 1000000);
        gate_->pass(buffer_.data(), buffer_.size(), queued);
        if (pa_simple_write(stream_, buffer_.data(), bytes, &error) < 0) break;
    }
    lost_.store(true, std::memory_order_release);
}

}  // namespace lp::audio
