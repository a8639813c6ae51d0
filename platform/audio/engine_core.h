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
#include "platform/audio/engine_mic.h"
#include "platform/audio/engine_sounds.h"
#include "platform/audio/mixer.h"
#include "platform/audio/played_clock.h"
#include "platform/audio/timeline_map.h"
#include "platform/audio/track_decoder.h"
#include "platform/audio/wav_out.h"
#include "runtime/stage.h"

namespace lp {

namespace audio {
inline constexpr std::size_t kRenderChunk = 4096;
inline constexpr std::size_t kTrackRing = 32768;               // 0.74 s of a track decoded ahead
inline constexpr std::int64_t kCardFeedAhead = 16384;          // 0.37 s of an on-demand sound asked for ahead
inline constexpr double kLostAfter = 1.0;                      // a card that takes nothing for this long is lost
inline constexpr std::int64_t kMostSilentCatchUp = 2 * kRate;  // frames a silent engine mixes in one go
}  // namespace audio

using audio::Command;
using audio::EngineMic;
using audio::Frame;
using audio::kCardFeedAhead;
using audio::kLostAfter;
using audio::kMostSilentCatchUp;
using audio::kRenderChunk;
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
    static void cardCallback(void* user, Uint8* stream, int len) {
        static_cast<Core*>(user)->deviceCallback(reinterpret_cast<Frame*>(stream),
                                                 static_cast<std::size_t>(len) / sizeof(Frame));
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
    void deviceCallback(Frame* out, std::size_t frames);

    // Inside.
    void report(const std::string& line) { settings.report(line); }
    void reportOnce(const std::string& line) {
        if (reported.insert(line).second) report(line);
    }
    bool openCard(std::string& why);
    void checkCard();
    void goSilent(const std::string& why, bool removed);
    void send(Command c);
    void flushPending();
    void renderTo(std::int64_t target);
    void pump();
    void request(PlaybackImpl& p);
    void reconcile(const Stage& stage);
    Voice* startTrack(const Clip& clip, std::int64_t at);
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

    // The card. The callback runs only while it can move cbState from 0
    // (idle) to 1 (rendering); 2 means detached: it plays silence.
    bool sdlAudio = false;
    SDL_AudioDeviceID device = 0;
    bool cardHung = false;
    std::atomic<int> cbState{2};
    std::int64_t offset = 0;  // the card's stated buffer: how far a silent engine mixes ahead

    // The clock where nothing is heard.
    double silentBase = 0, silentSince = 0;
    bool held = false;
    // The card and the clocks start at the first sync, when the player is
    // ready to follow them (opening a window may take a while).
    bool started = false;
};

}  // namespace lp
