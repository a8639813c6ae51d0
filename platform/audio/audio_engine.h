#pragma once
// The audio engine: plays the stage's audio track clips locked to their
// timelines, the on-demand output sounds and the microphone, through SDL's
// audio device or a virtual one, and provides the master clock.
//
// The player drives it from its main thread:
//   sync(stage)       after every event it delivers (click, key, lifecycle)
//                     and at least once per loop; it runs the audio handlers
//                     that are due (sample requests, completion notices,
//                     microphone blocks), then brings every track in line
//                     with its clip: a clip that starts to play sounds from
//                     its frame's time ((frame - 1) / fps), a stop silences
//                     it, a jump while playing moves it, and the stage's
//                     sound transform sets the volume and pan of everything.
//   afterTick(stage)  after every tick: a virtual device first mixes the
//                     tick's stretch (tick n spans frames
//                     floor(n * 44100 / fps) up to floor((n + 1) * 44100 /
//                     fps)), then it syncs.
//   clock()           the master clock of a windowed player: counted from the
//                     frames the sound card has played, or the monotonic
//                     clock where there is no card. Holding it pauses the
//                     card.
// A card that cannot be opened, or is lost while playing, gives one line on
// standard error and the engine goes on without sound, on the monotonic
// clock. Sounds and playbacks that the system's code still holds after the
// engine is gone do nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "runtime/audio_api.h"
#include "runtime/host.h"

namespace lp {

class Clip;
class Stage;
struct PackDef;

// Where the virtual device writes its mix: a WAV file of 16-bit PCM, or of
// 32-bit float when asked. An existing file is replaced, not rewritten in
// place (truncating a large file and flushing it on close costs seconds).
struct AudioOut {
    std::string path;  // empty: nowhere
    bool asFloat = false;
};

struct AudioSettings {
    enum class Device {
        Virtual,   // headless: the mix advances with the ticks
        Card,      // SDL's default audio device
        External,  // the caller plays the card: deviceCallback(), for tests
    };
    Device device = Device::Virtual;
    AudioOut audioOut;       // Virtual: write the mix to this WAV file
    std::string micIn;       // Virtual: the microphone takes this file's sound
    int bufferFrames = 512;  // Card, External: frames per device buffer (11.6 ms)
    // Seconds on a monotonic clock (tests may simulate one).
    std::function<double()> now;
    // Virtual and silent running: every stretch of the mix as it is made
    // (interleaved stereo floats).
    std::function<void(const float* frames, std::size_t count)> tap;
    // Where fault lines go (default: standard error, "lessonplayer: ...").
    std::function<void(const std::string& line)> report;
};

class AudioEngine {
public:
    // On a file option that cannot be used returns nullptr and sets error to
    // one line. A missing or failing sound card is not an error.
    static std::unique_ptr<AudioEngine> create(const PackDef& pack, AudioSettings settings, std::string& error);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    Clock& clock();
    // Makes this engine the host's sound output and microphone, until the
    // engine is destroyed (the host then falls back to silent stand-ins).
    void attachTo(Host& host);

    void sync(const Stage& stage);
    void afterTick(const Stage& stage);

    // The microphone permission the platform reports and answers requests
    // with (the headless script sets it; a desktop reads granted).
    void setMicPermission(MicPermission p);
    // Called whenever the system's code requests the permission.
    void onMicPermissionRequest(std::function<void()> fn);

    // External devices: take the next frames of the mix, as a card's thread
    // does (queued: the frames taken before these that are not yet heard,
    // where the device can say, else -1); and, since no decode thread runs
    // for them, fill the track rings.
    void deviceCallback(float* interleaved, std::size_t frames, std::int64_t queued = -1);
    void serviceDecoder();

    // Whether the track clip's sound is heard at the stage's present tick:
    // the clip plays and its file gives sound there (not a file that does
    // not open, nor past its end or a damage nothing after decodes). A file
    // the decoder has not opened yet counts as sounding. Main thread; it
    // reads what the decoder published and waits on nothing.
    bool sounding(const Stage& stage, const Clip& track) const;

    // Frames mixed so far.
    std::int64_t mixPosition() const;
    // True while nothing is heard: no card, or it was lost.
    bool silent() const;

    struct Core;

private:
    explicit AudioEngine(std::shared_ptr<Core> core);
    std::shared_ptr<Core> core_;
    std::unique_ptr<SoundOutput> output_;
    std::unique_ptr<Clock> clock_;
    Host* host_ = nullptr;
};

// The windowed player's engine: SDL's default audio device (without one,
// silence on the monotonic clock), attached to host; a permission request of
// the system's code reaches host.requestMicPermission. Plug it in with
//   hooks.clock = &engine->clock();
//   hooks.afterTick = [&] { engine->afterTick(stage); };
//   hooks.sync = [&] { engine->sync(stage); };
// bufferFrames: frames per card buffer; 0 takes LESSONPLAYER_AUDIO_BUFFER,
// or 512 without it.
std::unique_ptr<AudioEngine> createCardAudio(const PackDef& pack, Host& host, int bufferFrames = 0);

// The first frame of the mix that tick n reaches: floor(n * 44100 / fps).
std::int64_t framesAtTick(std::int64_t n, double fps);

}  // namespace lp
