/*
 * Captures microphone samples and passes them to registered handlers, running only while at least
 * one handler is registered. The first registration starts the capture and the last removal drains
 * and stops it. Samples enter the ring either from SDL's thread through captured or, for a file or
 * silence, from produce as the mix advances; pump then takes them out, applies gain and the
 * silence level, and calls the handlers. The capture thread touches the ring and the two atomic
 * counters, while the remaining state belongs to the main thread.
 */
#include "platform/audio/engine_mic.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace lp::audio {

namespace {

constexpr std::size_t kRingSamples = std::size_t{1} << 21;  // 47 s at 44,100: the main thread is never that late
// At the end of a capture the card still holds what it heard last: a sound
// server hands it over a period or two later. The capture runs on for this
// many periods after the stop, and at most this long.
constexpr int kDrainPeriods = 3;
constexpr auto kDrainBound = std::chrono::milliseconds(250);

// SDL gives the length in bytes; the stream is mono float, so 4096 bytes are 1024 samples.
void captureCallback(void* user, Uint8* stream, int len) {
    static_cast<EngineMic*>(user)->captured(reinterpret_cast<const float*>(stream),
                                            static_cast<std::size_t>(len) / sizeof(float));
}

template <class V>
auto findKey(V& handlers, HandlerKey key) {
    return std::find_if(handlers.begin(), handlers.end(), [&](const auto& h) { return h.first == key; });
}

}  // namespace

EngineMic::EngineMic(Input input, std::unique_ptr<SoundFile> file, std::function<void(const std::string&)> report,
                     std::function<std::int64_t()> position)
    : input_(input), file_(std::move(file)), report_(std::move(report)), position_(std::move(position)) {}

// Closing the device waits for a running callback, so the ring and counters are still there for
// its last push.
EngineMic::~EngineMic() {
    if (device_) SDL_CloseAudioDevice(device_);
}

// std::clamp lets NaN through, so it is replaced first; a level of 0 silences nothing.
void EngineMic::setSilenceLevel(double level) { silence_ = std::isnan(level) ? 0 : std::clamp(level, 0.0, 100.0); }
void EngineMic::setGain(double gain) { gain_ = std::isnan(gain) ? 50 : std::clamp(gain, 0.0, 100.0); }

// A new rate reopens the capture only when the rate in hertz really changes. The restart drops the
// samples still in the ring, which were taken at the old rate.
void EngineMic::setRate(int khz) {
    int before = micRateHz(rate_);
    rate_ = khz;
    if (capturing_ && micRateHz(khz) != before) {
        stop();
        start();
    }
}

void EngineMic::requestPermission() {
    if (onRequest_) onRequest_();
}

// A key already registered keeps its first handler; the second call changes nothing.
void EngineMic::onSampleData(HandlerKey key, MicBlockHandler h) {
    if (findKey(handlers_, key) != handlers_.end()) return;
    handlers_.emplace_back(std::string(key), std::move(h));
    if (!capturing_) start();
}

void EngineMic::offSampleData(HandlerKey key) {
    if (findKey(handlers_, key) == handlers_.end()) return;
    // The last handler takes everything captured up to now before it goes.
    if (handlers_.size() == 1) drain();
    auto it = findKey(handlers_, key);  // a handler may have gone meanwhile
    if (it == handlers_.end()) return;
    handlers_.erase(it);
    if (handlers_.empty()) stop();
}

bool EngineMic::found() const {
    if (input_ == Input::Card) return !openFailed_;
    return input_ == Input::File && file_ != nullptr;
}

// Delivery calls handlers, and one of them may remove itself and come back here; draining_ makes
// that inner call return at once.
void EngineMic::drain() {
    if (!capturing_ || draining_) return;
    draining_ = true;
    // Waits until three more periods have arrived. With a period of 1024 that is 3072 samples,
    // about 70 ms at 44,100 Hz; at 8,000 Hz it would be 384 ms, so the time bound ends the wait
    // first. A lost card would add nothing, so it is not waited for.
    if (input_ == Input::Card && device_ && !lost_ && devicePeriod_ > 0) {
        const std::uint64_t from = captured_.load(std::memory_order_acquire);
        const auto want = static_cast<std::uint64_t>(kDrainPeriods) * static_cast<std::uint64_t>(devicePeriod_);
        const auto until = std::chrono::steady_clock::now() + kDrainBound;
        while (captured_.load(std::memory_order_acquire) - from < want && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    deliver(true);
    draining_ = false;
}

void EngineMic::start() {
    capturing_ = true;
    if (!ring_) ring_ = std::make_unique<SpscRing<float>>(kRingSamples);
    ring_->discard(ring_->available());  // no producer runs now: the ring is the main thread's
    int hz = micRateHz(rate_);
    if (input_ == Input::File || input_ == Input::None) {
        startFrame_ = position_();
        taken_ = 0;
        source_.clear();
        sourceBase_ = 0;
        sourceEnded_ = !file_;
        if (file_) file_->seek(0);
        return;
    }
    lost_ = false;
    SDL_AudioSpec want{}, have{};
    want.freq = hz;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = captureCallback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    openFailed_ = device_ == 0;
    if (!device_) {
        if (!noDeviceReported_) report_(std::string("no microphone (") + SDL_GetError() + "); nothing is recorded");
        noDeviceReported_ = true;
        return;
    }
    devicePeriod_ = have.samples;
    SDL_PauseAudioDevice(device_, 0);
}

// Clearing capturing_ also ends a deliver loop further up the stack when a handler caused the
// stop. The device closes before the ring is emptied, so no late callback can refill it.
void EngineMic::stop() {
    capturing_ = false;
    if (device_) {
        SDL_CloseAudioDevice(device_);  // waits for the capture thread
        device_ = 0;
    }
    if (ring_) ring_->discard(ring_->available());
}

// Counts samples the full ring refused as well, so that drain's wait still sees the card advance.
// The release store pairs with drain's acquire load, making the pushed samples visible there.
void EngineMic::captured(const float* samples, std::size_t n) {
    std::size_t pushed = ring_->push(samples, n);
    if (pushed < n) overflow_.fetch_add(n - pushed, std::memory_order_relaxed);
    captured_.fetch_add(n, std::memory_order_release);
}

// Resamples by linear interpolation. From a 44,100 Hz file to 8,000 Hz, sample 3 lies at 132300 /
// 8000: i is 16 and frac 0.5375, so it mixes 0.4625 of input 16 with 0.5375 of input 17.
void EngineMic::fromFile(float* out, std::size_t n) {
    int hz = micRateHz(rate_);
    int fileHz = file_ ? file_->rate() : hz;
    for (std::size_t j = 0; j < n; ++j, ++taken_) {
        if (!file_) {
            out[j] = 0;
            continue;
        }
        // Input sample position of this microphone sample; the same rate
        // reads the input one to one.
        std::int64_t num = taken_ * fileHz;
        std::int64_t i = num / hz;
        float frac = static_cast<float>(num % hz) / static_cast<float>(hz);
        // Interpolation reads inputs i and i + 1, so i + 2 must be decoded unless the file has
        // ended; past the end, at gives zeros.
        while (sourceBase_ + static_cast<std::int64_t>(source_.size()) < i + 2 && !sourceEnded_) {
            Frame chunk[1024];
            std::size_t got = file_->read(chunk, 1024);
            if (got == 0) sourceEnded_ = true;
            for (std::size_t k = 0; k < got; ++k)
                source_.push_back(file_->channels() == 1 ? chunk[k].l : (chunk[k].l + chunk[k].r) * 0.5f);
        }
        auto at = [&](std::int64_t k) {
            std::int64_t idx = k - sourceBase_;
            return idx >= 0 && idx < static_cast<std::int64_t>(source_.size()) ? source_[static_cast<std::size_t>(idx)]
                                                                               : 0.0f;
        };
        out[j] = frac == 0 ? at(i) : at(i) * (1 - frac) + at(i + 1) * frac;
        // Keep only what the next samples may still read. Past the file's
        // end fewer samples are held than the position has moved on.
        if (i - sourceBase_ > 4096) {
            const auto drop = std::min<std::int64_t>(i - sourceBase_, static_cast<std::int64_t>(source_.size()));
            source_.erase(source_.begin(), source_.begin() + static_cast<std::ptrdiff_t>(drop));
            sourceBase_ += drop;
        }
    }
}

void EngineMic::produce(std::int64_t from, std::int64_t to) {
    (void)from;
    if (!capturing_ || input_ == Input::Card) return;
    int hz = micRateHz(rate_);
    // Works from the total since the capture began, so rounding never builds up: at 8,000 Hz, 100
    // frames make 18 samples and 441 make exactly 80.
    std::int64_t due = (to - startFrame_) * hz / 44100;
    if (due <= taken_) return;
    scratch_.resize(static_cast<std::size_t>(due - taken_));
    fromFile(scratch_.data(), scratch_.size());
    if (ring_->push(scratch_.data(), scratch_.size()) < scratch_.size())
        overflow_.fetch_add(1, std::memory_order_relaxed);
}

void EngineMic::pump() {
    if (!capturing_) return;
    if (device_ && !lost_ && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) {
        lost_ = true;
        report_("the microphone was lost; the recording goes on silent");
    }
    if (overflow_.load(std::memory_order_relaxed) && !overflowReported_) {
        overflowReported_ = true;
        report_("the microphone ran ahead of the player; some samples were lost");
    }
    deliver(false);
}

void EngineMic::deliver(bool rest) {
    // Without the permission the microphone hears nothing: what the device
    // captured meanwhile is dropped, never delivered later.
    if (permission_ != MicPermission::Granted) {
        ring_->discard(ring_->available());
        return;
    }
    float samples[kMicBlockSamples];
    // Gain 50 leaves the samples as they are, 100 doubles them and 0 mutes them.
    double g = gain_ / 50.0;
    while (capturing_ && ring_->available() > 0) {
        const std::size_t n = std::min(ring_->available(), static_cast<std::size_t>(kMicBlockSamples));
        // A short remainder stays in the ring until later samples complete the block.
        if (n < static_cast<std::size_t>(kMicBlockSamples) && !rest) break;
        ring_->pop(samples, n);
        float* const end = samples + n;
        float peak = 0;
        if (g != 1) {
            for (float* s = samples; s != end; ++s) *s = static_cast<float>(std::clamp(*s * g, -1.0, 1.0));
        }
        for (float* s = samples; s != end; ++s) peak = std::max(peak, std::fabs(*s));
        // The level is a percentage of full scale, compared after the gain: at 10, a block peaking
        // below 0.1 becomes zeros. It is still delivered, so handlers keep receiving the full
        // length of time.
        if (peak * 100 < silence_) std::fill(samples, end, 0.0f);
        block_.clear();
        block_.reserve(n * sizeof(float));
        for (float* s = samples; s != end; ++s) block_.writeFloat(*s);
        // A handler may remove itself or another; a removed one gets nothing.
        auto keys = handlers_;
        for (auto& [key, fn] : keys) {
            // A handler added during this round is not in the copy and starts with the next block.
            if (!capturing_ || findKey(handlers_, key) == handlers_.end()) continue;
            fn(block_);
        }
    }
}

}  // namespace lp::audio
