#pragma once
// The audio system as the system's code sees it: an on-demand output sound
// whose samples a handler supplies on request, and the microphone. Pure
// interfaces; the platform's audio engine implements them.
//
// Every handler given here (sample requests, completion notices, microphone
// blocks) runs on the thread that runs frame actions and click handlers,
// between ticks, one at a time and each one whole. A handler registered under
// a key that is already registered has no further effect; a handler that has
// been removed receives nothing more.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/events.h"

namespace lp {

// Output frames per second (a frame is two floats, left then right).
inline constexpr int kOutputRate = 44100;
// The most frames one sample request takes.
inline constexpr int kMaxRequestFrames = 8192;
// An answer with fewer frames than this ends the sound after those frames.
inline constexpr int kMinRequestFrames = 2048;
// Samples in one microphone block.
inline constexpr int kMicBlockSamples = 2048;

// A growable sequence of 32-bit floats kept as bytes in the machine's order.
class SampleBytes {
public:
    void writeFloat(float v) {
        std::size_t at = bytes_.size();
        bytes_.resize(at + sizeof v);
        std::memcpy(bytes_.data() + at, &v, sizeof v);
    }
    // The i-th float (0-based); i < samples().
    float sample(std::size_t i) const {
        float v;
        std::memcpy(&v, bytes_.data() + i * sizeof v, sizeof v);
        return v;
    }
    std::size_t samples() const { return bytes_.size() / sizeof(float); }
    std::size_t length() const { return bytes_.size(); }  // in bytes
    const std::byte* data() const { return bytes_.data(); }
    void clear() { bytes_.clear(); }
    void reserve(std::size_t bytes) { bytes_.reserve(bytes); }

private:
    std::vector<std::byte> bytes_;
};

// Appends frames to out (two floats each: left, right). Up to
// kMaxRequestFrames are taken; an answer shorter than kMinRequestFrames ends
// the sound.
using SampleRequestHandler = std::function<void(SampleBytes& out)>;
using NoticeHandler = std::function<void()>;
// One whole block of mono samples, in the order the microphone took them;
// the last block of a capture holds what is left and may be shorter.
using MicBlockHandler = std::function<void(const SampleBytes& block)>;

// The running playback of an on-demand sound.
class Playback {
public:
    virtual ~Playback() = default;
    // Silences it at once. No completion notice follows a stop.
    virtual void stop() = 0;
    // True until it is stopped or its completion notice has been raised.
    virtual bool playing() const = 0;
    // The completion notice: raised once, after the frames of the short
    // answer that ended the sound have played.
    virtual void onComplete(HandlerKey key, NoticeHandler h) = 0;
    virtual void offComplete(HandlerKey key) = 0;
    // While it plays: the frames of it heard so far, that is played out, not
    // only asked for ahead. 0 once it has stopped or ended.
    virtual std::int64_t framesHeard() const = 0;
};

// A sound whose samples its request handlers supply, 44,100 stereo float
// frames per second. Each request asks every attached handler, in the order
// they were attached, to append to the same sequence.
class OutputSound {
public:
    virtual ~OutputSound() = default;
    virtual void onSampleRequest(HandlerKey key, SampleRequestHandler h) = 0;
    virtual void offSampleRequest(HandlerKey key) = 0;
    // Starts a playback; its first request comes after the current handler
    // has returned. The playback keeps its sound alive while it runs.
    virtual std::shared_ptr<Playback> play() = 0;
};

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual std::shared_ptr<OutputSound> createSound() = 0;
};

enum class MicPermission { Granted, Denied, Undetermined };

// The default capture device. Blocks are delivered while at least one block
// handler is registered: registering the first starts the capture, removing
// the last stops it, after handing over what was captured up to then.
class Microphone {
public:
    virtual ~Microphone() = default;
    // 0..100: blocks whose loudest sample (after the gain) lies below this
    // share of full scale arrive as silence. 0: nothing counts as silence.
    virtual void setSilenceLevel(double level) = 0;
    virtual double silenceLevel() const = 0;
    // 0..100, 50 is unity: samples are multiplied by gain / 50 (and limited
    // to -1..1 above unity).
    virtual void setGain(double gain) = 0;
    virtual double gain() const = 0;
    // The rate setting in kHz: 5, 8, 11, 16, 22, 44 or 48 (44 is 44,100
    // samples per second). Other values take the nearest.
    virtual void setRate(int khz) = 0;
    virtual int rate() const = 0;

    virtual void onSampleData(HandlerKey key, MicBlockHandler h) = 0;
    virtual void offSampleData(HandlerKey key) = 0;
    // False when there is no capture device: the host has none, or the last
    // capture found none to open. Nothing is delivered then.
    virtual bool found() const = 0;

    virtual MicPermission permission() const = 0;
    // Asks for the permission; the answer arrives later and changes what
    // permission() reads.
    virtual void requestPermission() = 0;
};

// The samples per second of a microphone rate setting (44 -> 44100).
inline int micRateHz(int khz) {
    static constexpr int kSettings[][2] = {{5, 5512},   {8, 8000},   {11, 11025}, {16, 16000},
                                           {22, 22050}, {44, 44100}, {48, 48000}};
    const int* best = kSettings[0];
    for (const auto& s : kSettings) {
        int d = s[0] - khz, bd = best[0] - khz;
        if ((d < 0 ? -d : d) < (bd < 0 ? -bd : bd)) best = s;
    }
    return best[1];
}

// Stand-ins for a host without audio: they accept every call, never ask a
// handler for anything and never deliver anything.
class SilentSoundOutput : public SoundOutput {
public:
    std::shared_ptr<OutputSound> createSound() override {
        struct Idle : Playback {
            void stop() override { playing_ = false; }
            bool playing() const override { return playing_; }
            void onComplete(HandlerKey, NoticeHandler) override {}
            void offComplete(HandlerKey) override {}
            std::int64_t framesHeard() const override { return 0; }
            bool playing_ = true;
        };
        struct Mute : OutputSound {
            void onSampleRequest(HandlerKey, SampleRequestHandler) override {}
            void offSampleRequest(HandlerKey) override {}
            std::shared_ptr<Playback> play() override { return std::make_shared<Idle>(); }
        };
        return std::make_shared<Mute>();
    }
};

class SilentMicrophone : public Microphone {
public:
    void setSilenceLevel(double level) override { silence_ = level; }
    double silenceLevel() const override { return silence_; }
    void setGain(double gain) override { gain_ = gain; }
    double gain() const override { return gain_; }
    void setRate(int khz) override { rate_ = khz; }
    int rate() const override { return rate_; }
    void onSampleData(HandlerKey, MicBlockHandler) override {}
    void offSampleData(HandlerKey) override {}
    bool found() const override { return false; }
    MicPermission permission() const override { return MicPermission::Granted; }
    void requestPermission() override {}

private:
    double silence_ = 10, gain_ = 50;
    int rate_ = 8;
};

}  // namespace lp
