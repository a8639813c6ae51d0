#pragma once
// The mixer: the voices that sound now, summed into float32 stereo at
// 44,100 frames per second, times the global volume and pan.
//
// Threads. The main thread creates voices and sends commands; the mixer's
// consumer (the device callback, or the main thread itself for a virtual
// device) applies them at the start of each buffer and renders. The two
// sides meet only through lock-free single-producer/single-consumer rings:
// commands one way, notices back, and each voice's ring of frames. Rendering
// takes no lock, allocates nothing and decodes nothing; it only moves and
// adds samples.

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/sound_file.h"
#include "platform/audio/spsc_ring.h"

namespace lp::audio {

inline constexpr int kRate = 44100;

// One sound being played: an audio track from its file, or a feed whose
// frames the main thread writes (the on-demand output sound).
struct Voice {
    enum class Kind : std::uint8_t { Track, Feed };
    Voice(Kind k, std::size_t ringFrames) : kind(k), ring(ringFrames) {}
    const Kind kind;
    SpscRing<Frame> ring;

    // Track: mixer position startSample sounds file frame startFrame, and
    // every later position the frame as far after it: the sound is locked to
    // the position, whatever reaches the ring late.
    std::int64_t startSample = 0;
    std::int64_t startFrame = 0;
    // A track at another speed than 1: the ring holds the file stretched by
    // 1 / speed from file frame fileStart, and startFrame, origin and next
    // count the stretched frames (0 is fileStart).
    double speed = 1;
    std::int64_t fileStart = 0;
    std::string path;
    std::string soundId;
    // Written by the decoder before its first push: the file frame of the
    // first frame in the ring (the decoder may start past startFrame when it
    // opens the file late).
    std::atomic<std::int64_t> origin{0};
    // Written by the decoder, read by the main thread: the frame (counted as
    // `next`) at which the track's sound ends: its file's end, a damage that
    // nothing after decodes, or kEndsUnheard for a file that does not open.
    static constexpr std::int64_t kSoundsOn = INT64_MAX, kEndsUnheard = INT64_MIN;
    std::atomic<std::int64_t> soundEnd{kSoundsOn};

    // Feed: the total frames written when the sound was ended, -1 while it
    // goes on.
    std::atomic<std::int64_t> endAfter{-1};
    std::int64_t written = 0;  // main thread

    // The consumer's own state.
    std::int64_t next = 0;  // track: file frame of the ring's next frame; feed: frames played
    bool originKnown = false;

    // Lifetime. The mixer sends exactly one final notice for a voice (it
    // was refused, drained, or removed). The main thread frees the voice once
    // it has that notice, no command naming it is still on its way, and, for
    // a track, the decoder has let it go.
    std::atomic<int> inFlight{0};       // commands sent and not yet applied
    std::atomic<bool> dropped{false};   // main -> decoder: no longer wanted
    std::atomic<bool> released{false};  // decoder -> main: holds it no more
    bool retired = false;               // main: the final notice came
};

struct Command {
    enum class Type : std::uint8_t { Add, Remove, Gain };
    Type type = Type::Add;
    Voice* voice = nullptr;
    float left = 1, right = 1;
};

struct Notice {
    enum class Type : std::uint8_t { Retired, Drained, Refused };
    Type type = Type::Retired;
    Voice* voice = nullptr;
};

class Mixer {
public:
    static constexpr std::size_t kMaxVoices = 64;
    Mixer();

    // Main thread. send returns false when the command ring is full (the
    // caller keeps the command and sends it again later).
    bool send(const Command& c) { return commands_.push(c); }
    bool receive(Notice& n) { return notices_.pop(n); }

    // Consumer. Renders frames of interleaved stereo into out.
    void render(Frame* out, std::size_t frames);
    // Consumer: moves the position on without mixing (a silent engine that
    // fell far behind).
    void skip(std::int64_t frames) { position_.fetch_add(frames, std::memory_order_acq_rel); }
    // Frames rendered so far, readable from any thread.
    std::int64_t position() const { return position_.load(std::memory_order_acquire); }

private:
    // A stretch of one voice's frames that sounds at out[from, to).
    struct Run {
        const Frame* src;
        std::size_t from, to;
    };
    void apply(const Command& c);
    std::size_t gatherTrack(Voice& v, std::size_t frames, std::int64_t at);
    std::size_t gatherFeed(Voice& v, std::size_t frames);
    void gather(const Frame* run, std::size_t at, std::size_t count);
    void mixRuns(Frame* out, std::size_t frames);

    SpscRing<Command> commands_;
    SpscRing<Notice> notices_;
    std::vector<Voice*> active_;  // capacity reserved once; render never grows it
    float gainL_ = 1, gainR_ = 1;
    // One buffer's runs, in the order of active_ (each voice's ring gives at
    // most two), the frames each voice takes, and the places where a run
    // begins or ends: fixed arrays, so that render allocates nothing.
    std::array<Run, 2 * kMaxVoices> runs_{};
    std::size_t runCount_ = 0;
    std::array<std::size_t, kMaxVoices> taken_{};
    std::array<std::size_t, 4 * kMaxVoices + 2> cuts_{};
    std::atomic<std::int64_t> position_{0};
};

// Left and right gains of a volume (0..1) and pan (-1 left .. 1 right): the
// far side is turned down, the near side keeps the volume.
inline void panGains(double volume, double pan, float& left, float& right) {
    volume = std::isnan(volume) ? 0 : std::clamp(volume, 0.0, 1.0);
    pan = std::isnan(pan) ? 0 : std::clamp(pan, -1.0, 1.0);
    left = static_cast<float>(volume * (pan > 0 ? 1 - pan : 1));
    right = static_cast<float>(volume * (pan < 0 ? 1 + pan : 1));
}

}  // namespace lp::audio
