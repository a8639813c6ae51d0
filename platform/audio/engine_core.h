#pragma once
// The engine's inside, shared by the files that each do one of its jobs:
// audio_engine.cpp (set-up, mixing, the face), engine_card.cpp (the sound
// card and the clocks), engine_sounds.cpp (the on-demand sounds and the
// notices), engine_tracks.cpp (the track clips' voices).

#include <SDL.h>

#include <atomic>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio_engine.h"
#include "platform/audio/card_gate.h"
#include "platform/audio/engine_mic.h"
#include "platform/audio/engine_sounds.h"
#include "platform/audio/mixer.h"
#include "platform/audio/played_clock.h"
#include "platform/audio/pulse_card.h"
#include "platform/audio/timeline_map.h"
#include "platform/audio/track_decoder.h"
#include "platform/audio/wav_out.h"
#include "runtime/stage.h"

namespace lp {

namespace audio {
inline constexpr std::size_t kRenderChunk = 4096;
inline constexpr std::size_t kTrackRing = 32768;       // 0.74 s of a track decoded ahead
inline constexpr std::int64_t kCardFeedAhead = 16384;  // 0.37 s of an on-demand sound asked for ahead
inline constexpr double kLostAfter = 1.0;              // a card that takes nothing for this long is lost
// Before its first quarter second a card may be lost for longer: a sound
// server's sink may still be settling on a new stream.
inline constexpr double kLostAtStartAfter = 3.0;
inline constexpr double kRetryEvery = 3.0;                     // seconds between looks for a lost card
inline constexpr std::int64_t kMostSilentCatchUp = 2 * kRate;  // frames a silent engine mixes in one go
// A voice starts at least one card buffer and this much past the frames the
// card has taken: the decode thread's time to open, seek and decode its first
// frames.
inline constexpr std::int64_t kFirstDecodeFrames = kRate / 100;
}  // namespace audio

using audio::Command;
using audio::EngineMic;
using audio::Frame;
using audio::kCardFeedAhead;
using audio::kFirstDecodeFrames;
using audio::kLostAfter;
using audio::kLostAtStartAfter;
using audio::kMostSilentCatchUp;
using audio::kRenderChunk;
using audio::kRetryEvery;
using audio::kTrackRing;
using audio::Mixer;
using audio::PlaybackImpl;
using audio::PlayedClock;
using audio::SoundImpl;
using audio::TimelineMap;
using audio::TrackDecoder;
using audio::Voice;
using audio::WavOut;

struct AudioEngine::Core : std::enable_shared_from_this<AudioEngine::Core> {
    // SDL's audio thread: user is the card's gate, which may outlive the
    // engine (see card_gate.h).
    static void cardCallback(void* user, Uint8* stream, int len) {
        static_cast<audio::CardGate*>(user)->pass(reinterpret_cast<Frame*>(stream),
                                                  static_cast<std::size_t>(len) / sizeof(Frame), -1);
    }

    enum class Mode { Virtual, Card, External, Silent };

    Core(const PackDef& p, AudioSettings s) : pack(p), settings(std::move(s)) {}
    ~Core();
    bool init(std::string& error);

    // Outside.
    double clockSeconds();
    double timelineSeconds() { return timeline.timelineSeconds(clockSeconds()); }
    void holdClock(bool held);
    void begin();
    std::shared_ptr<Playback> startFeed(std::shared_ptr<SoundImpl> sound);
    void stopFeed(PlaybackImpl& p);
    void sync(const Stage& stage);
    void afterTick(const Stage& stage);
    void renderCard(Frame* out, std::size_t frames, std::int64_t queued);

    // Inside.
    void report(const std::string& line) { settings.report(line); }
    void reportOnce(const std::string& line) {
        if (reported.insert(line).second) report(line);
    }
    bool openCard(std::string& why);
    bool openSdlCard(std::string& why);
    void closeCard(bool hung);
    void checkCard();
    void goSilent(const std::string& why, bool hung);
    void retryCard();
    void pauseCard(bool held);
    void send(Command c);
    void flushPending();
    void renderTo(std::int64_t target);
    void pump();
    void request(PlaybackImpl& p);
    void reconcile(const Stage& stage);
    bool sounding(const Clip& clip, std::int64_t tick) const;
    Voice* startTrack(const Clip& clip, std::int64_t at);
    std::int64_t firstFrameHeardWhole(std::int64_t at, bool othersSound);
    void stopVoice(Voice* v);
    void freeVoices();
    std::int64_t feedAhead() const;
    void followSpeed(const Stage& stage);

    const PackDef& pack;
    AudioSettings settings;
    Mode mode = Mode::Virtual;

    // Declared before the mixer and the decoder, so that they go first.
    std::vector<std::unique_ptr<Voice>> voices;
    Mixer mixer;
    TrackDecoder decoder{mixer};
    std::unique_ptr<PlayedClock> played;
    std::unique_ptr<EngineMic> mic;
    WavOut wav;

    std::deque<Command> pending;
    std::vector<std::shared_ptr<PlaybackImpl>> playbacks;
    struct TrackState {
        const Clip* clip;
        const SymbolDef* def;
        std::uint64_t epoch;
        Voice* voice;
        bool seen;
    };
    std::vector<TrackState> tracks;
    float gainL = 1, gainR = 1;
    std::set<std::string> reported;
    std::vector<Frame> buffer = std::vector<Frame>(kRenderChunk);
    std::vector<Frame> requestFrames = std::vector<Frame>(kMaxRequestFrames);
    SampleBytes requestBytes;
    double fps = 24;
    TimelineMap timeline{24};

    // The card: a PulseAudio stream of our own where SDL plays through a
    // pulse server (it reports its latency), else SDL's device. Its thread
    // reaches the engine only through the gate.
    bool sdlAudio = false;
    bool sdlHung = false;  // a device that never returned: SDL's audio stays up
    SDL_AudioDeviceID device = 0;
    std::unique_ptr<audio::PulseCard> pulse;
    bool viaPulse = false;            // SDL found a pulse server when its audio started
    audio::CardGate* gate = nullptr;  // owned, unless a hung card keeps it
    std::int64_t offset = 0;          // the card's stated buffer: how far a silent engine mixes ahead
    std::int64_t cardBuffer = 0;      // the most frames the card takes at once
    // A lost card is looked for again every few seconds; its clock then
    // goes on from the silent clock's place.
    bool lostCard = false;
    double retryAt = 0;
    double clockFloor = 0;

    // The clock where nothing is heard.
    double silentBase = 0, silentSince = 0;
    bool held = false;
    // The card and the clocks start at the first sync, when the player is
    // ready to follow them (opening a window may take a while).
    bool started = false;
};

}  // namespace lp
