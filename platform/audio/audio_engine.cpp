#include "platform/audio/audio_engine.h"

#include <SDL.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <iostream>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "platform/audio/engine_mic.h"
#include "platform/audio/mixer.h"
#include "platform/audio/played_clock.h"
#include "platform/audio/timeline_map.h"
#include "platform/audio/track_decoder.h"
#include "runtime/playing_speed.h"
#include "runtime/stage.h"

namespace lp {

using namespace audio;

std::int64_t framesAtTick(std::int64_t n, double fps) {
    if (!(fps > 0)) fps = 24;
    double whole = std::round(fps);
    if (std::fabs(fps - whole) < 1e-9) return n * kRate / static_cast<std::int64_t>(whole);
    return static_cast<std::int64_t>(std::floor(static_cast<double>(n) * kRate / fps + 1e-7));
}

namespace {

constexpr std::size_t kRenderChunk = 4096;
constexpr std::size_t kTrackRing = 32768;               // 0.74 s of a track decoded ahead
constexpr std::int64_t kCardFeedAhead = 16384;          // 0.37 s of an on-demand sound asked for ahead
constexpr double kLostAfter = 1.0;                      // a card that takes nothing for this long is lost
constexpr std::int64_t kMostSilentCatchUp = 2 * kRate;  // frames a silent engine mixes in one go

double steadyNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The mix as a WAV file, written as it is made.
class WavOut {
public:
    bool open(const AudioOut& out, std::string& error) {
        // A regular file already there is unlinked first: the new one then
        // starts empty, without freeing the old blocks in a truncation and
        // without the flush on close that the file system does for a file
        // truncated and written again. Anything else (a device, a link) is
        // opened as it is.
        struct stat st {};
        if (lstat(out.path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(out.path.c_str());
        SF_INFO info{};
        info.samplerate = kRate;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | (out.asFloat ? SF_FORMAT_FLOAT : SF_FORMAT_PCM_16);
        file_ = sf_open(out.path.c_str(), SFM_WRITE, &info);
        if (!file_) error = "cannot write --audio-out " + out.path + ": " + sf_strerror(nullptr);
        asFloat_ = out.asFloat;
        return file_ != nullptr;
    }
    void write(const Frame* frames, std::size_t n) {
        if (!file_) return;
        const auto* samples = reinterpret_cast<const float*>(frames);
        if (asFloat_) {
            sf_writef_float(file_, samples, static_cast<sf_count_t>(n));
            return;
        }
        // Scaled by 32768, as libsndfile reads 16-bit samples back, so that
        // a 16-bit source comes out sample for sample.
        // Rounded half away from zero in plain arithmetic, which the compiler
        // turns into vector code (lrint is a library call per sample).
        pcm_.resize(2 * n);
        for (std::size_t i = 0; i < 2 * n; ++i) {
            float v = std::clamp(samples[i] * 32768.0f, -32768.0f, 32767.0f);
            pcm_[i] = static_cast<short>(v + (v >= 0 ? 0.5f : -0.5f));
        }
        sf_writef_short(file_, pcm_.data(), static_cast<sf_count_t>(n));
    }
    ~WavOut() {
        if (file_) sf_close(file_);
    }

private:
    SNDFILE* file_ = nullptr;
    bool asFloat_ = false;
    std::vector<short> pcm_;
};

template <class V>
auto findKey(V& handlers, HandlerKey key) {
    return std::find_if(handlers.begin(), handlers.end(), [&](const auto& h) { return h.first == key; });
}

class SoundImpl;

class PlaybackImpl : public Playback {
public:
    PlaybackImpl(std::weak_ptr<AudioEngine::Core> core, std::shared_ptr<SoundImpl> sound, Voice* voice)
        : core_(std::move(core)), sound(std::move(sound)), voice(voice) {}
    void stop() override;
    bool playing() const override { return voice && !stopped && !completed; }
    void onComplete(HandlerKey key, NoticeHandler h) override {
        if (findKey(notices, key) == notices.end()) notices.emplace_back(std::string(key), std::move(h));
    }
    void offComplete(HandlerKey key) override {
        auto it = findKey(notices, key);
        if (it != notices.end()) notices.erase(it);
    }
    std::int64_t framesHeard() const override;

    std::weak_ptr<AudioEngine::Core> core_;
    std::shared_ptr<SoundImpl> sound;
    Voice* voice;  // null: the engine was gone when it started
    bool stopped = false;
    bool ended = false;  // a short answer came: no more requests
    bool completed = false;
    std::vector<std::pair<std::string, NoticeHandler>> notices;
};

class SoundImpl : public OutputSound, public std::enable_shared_from_this<SoundImpl> {
public:
    explicit SoundImpl(std::weak_ptr<AudioEngine::Core> core) : core_(std::move(core)) {}
    void onSampleRequest(HandlerKey key, SampleRequestHandler h) override {
        if (findKey(feeders, key) == feeders.end()) feeders.emplace_back(std::string(key), std::move(h));
    }
    void offSampleRequest(HandlerKey key) override {
        auto it = findKey(feeders, key);
        if (it != feeders.end()) feeders.erase(it);
    }
    std::shared_ptr<Playback> play() override;

    std::weak_ptr<AudioEngine::Core> core_;
    std::vector<std::pair<std::string, SampleRequestHandler>> feeders;
};

}  // namespace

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

// ---------------------------------------------------------------------------
// Sounds and playbacks.

namespace {

std::shared_ptr<Playback> SoundImpl::play() {
    if (auto core = core_.lock()) return core->startFeed(shared_from_this());
    return std::make_shared<PlaybackImpl>(core_, shared_from_this(), nullptr);
}

void PlaybackImpl::stop() {
    if (!playing()) return;
    stopped = true;
    if (auto core = core_.lock()) core->stopFeed(*this);
}

// Fed, less what still waits in the voice's ring for the mixer.
std::int64_t PlaybackImpl::framesHeard() const {
    if (!playing() || core_.expired()) return 0;
    const auto waiting = static_cast<std::int64_t>(voice->ring.capacity() - voice->ring.freeSpace());
    return std::max<std::int64_t>(0, voice->written - waiting);
}

class OutputImpl : public SoundOutput {
public:
    explicit OutputImpl(std::weak_ptr<AudioEngine::Core> core) : core_(std::move(core)) {}
    std::shared_ptr<OutputSound> createSound() override { return std::make_shared<SoundImpl>(core_); }

private:
    std::weak_ptr<AudioEngine::Core> core_;
};

class EngineClock : public Clock {
public:
    explicit EngineClock(AudioEngine::Core& core) : core_(core) {}
    double seconds() override { return core_.timelineSeconds(); }
    void hold(bool held) override { core_.holdClock(held); }

private:
    AudioEngine::Core& core_;
};

}  // namespace

std::shared_ptr<Playback> AudioEngine::Core::startFeed(std::shared_ptr<SoundImpl> sound) {
    // Room for what a tick asks at the slowest speed, should it change while the sound plays.
    std::int64_t ahead = mode == Mode::Virtual ? framesAtTick(1, fps * kPlayingSpeeds.back()) + 1 : kCardFeedAhead;
    auto v = std::make_unique<Voice>(Voice::Kind::Feed, static_cast<std::size_t>(ahead + kMaxRequestFrames));
    Voice* raw = v.get();
    voices.push_back(std::move(v));
    send(Command{Command::Type::Add, raw});
    auto p = std::make_shared<PlaybackImpl>(weak_from_this(), std::move(sound), raw);
    playbacks.push_back(p);  // it plays on even if the caller drops its handle
    return p;
}

void AudioEngine::Core::stopFeed(PlaybackImpl& p) {
    send(Command{Command::Type::Remove, p.voice});
    std::erase_if(playbacks, [&](const auto& q) { return q.get() == &p; });
}

// How far ahead the feeders are asked: a virtual device mixes one tick at a
// time and needs that much in hand; a card may wait on a busy main thread.
std::int64_t AudioEngine::Core::feedAhead() const {
    if (mode == Mode::Virtual) return timeline.framesPerTick();
    return kCardFeedAhead;
}

// ---------------------------------------------------------------------------
// Set-up and the card.

bool AudioEngine::Core::init(std::string& error) {
    fps = pack.stage.fps > 0 ? pack.stage.fps : 24;
    timeline = TimelineMap(fps);
    std::unique_ptr<SoundFile> micFile;
    EngineMic::Input micInput = EngineMic::Input::File;
    switch (settings.device) {
        case AudioSettings::Device::Virtual:
            mode = Mode::Virtual;
            if (!settings.audioOut.path.empty() && !wav.open(settings.audioOut, error)) return false;
            if (!settings.micIn.empty()) {
                std::string why;
                micFile = SoundFile::open(settings.micIn, why);
                if (!micFile) {
                    error = "cannot read --mic-in " + settings.micIn + ": " + why;
                    return false;
                }
            }
            break;
        case AudioSettings::Device::External:
            mode = Mode::External;
            offset = settings.bufferFrames;
            played = std::make_unique<PlayedClock>(kRate, offset, settings.now);
            played->hold(true);
            cbState = 0;
            break;
        case AudioSettings::Device::Card: {
            micInput = EngineMic::Input::Card;
            std::string why;
            if (openCard(why)) {
                mode = Mode::Card;
            } else {
                report("no audio device (" + why + "); the player goes on without sound");
                mode = Mode::Silent;
                silentSince = settings.now();
            }
            break;
        }
    }
    auto* mixerPos = &mixer;
    mic = std::make_unique<EngineMic>(
        micInput, std::move(micFile), [this](const std::string& l) { report(l); },
        [mixerPos] { return mixerPos->position(); });
    return true;
}

bool AudioEngine::Core::openCard(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return false;
    }
    sdlAudio = true;
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(std::clamp(settings.bufferFrames, 64, 8192));
    want.callback = cardCallback;
    want.userdata = this;
    // No changes allowed: SDL converts to whatever the card takes.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device) {
        why = SDL_GetError();
        return false;
    }
    offset = have.samples;
    played = std::make_unique<PlayedClock>(kRate, offset, settings.now);
    played->hold(true);
    decoder.startThread();
    cbState = 0;
    return true;
}

AudioEngine::Core::~Core() {
    // Stop the card's thread first: nothing may render while the rest goes.
    if (device) {
        int idle = 0;
        while (!cbState.compare_exchange_weak(idle, 2) && idle != 2) {
            idle = 0;
            std::this_thread::yield();
        }
        if (!cardHung) SDL_CloseAudioDevice(device);
    }
    mic.reset();
    decoder.stopThread();
    if (sdlAudio && !cardHung) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioEngine::Core::deviceCallback(Frame* out, std::size_t frames) {
    int idle = 0;
    if (!cbState.compare_exchange_strong(idle, 1, std::memory_order_acquire)) {
        std::fill(out, out + frames, Frame{});
        return;
    }
    std::int64_t start = mixer.position();
    mixer.render(out, frames);
    played->took(start, static_cast<std::int64_t>(frames));
    cbState.store(0, std::memory_order_release);
}

void AudioEngine::Core::checkCard() {
    if (mode != Mode::Card && mode != Mode::External) return;
    bool removed = mode == Mode::Card && SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED;
    if (removed)
        goSilent("the audio device was removed", true);
    else if (played->quietFor() > kLostAfter)
        goSilent("the audio device stopped taking sound", false);
}

// From here on the main thread mixes, paced by the monotonic clock, so that
// the ticks, the on-demand sounds and their notices go on as before.
void AudioEngine::Core::goSilent(const std::string& why, bool removed) {
    double t = played->seconds();
    bool wasHeld = played->held();
    int idle = 0;
    while (!cbState.compare_exchange_weak(idle, 2) && idle != 2) {
        idle = 0;
        std::this_thread::yield();
    }
    if (mode == Mode::Card) {
        // A removed device's thread has ended; a stuck one may never return.
        if (removed) {
            SDL_CloseAudioDevice(device);
            device = 0;
        } else {
            cardHung = true;
        }
    }
    decoder.stopThread();
    mode = Mode::Silent;
    silentBase = t;
    silentSince = settings.now();
    held = wasHeld;
    report(why + "; the player goes on without sound");
}

double AudioEngine::Core::clockSeconds() {
    checkCard();
    switch (mode) {
        case Mode::Virtual:
            return static_cast<double>(mixer.position()) / kRate;
        case Mode::Card:
        case Mode::External:
            return played->seconds();
        case Mode::Silent:
            break;
    }
    return held || !started ? silentBase : silentBase + (settings.now() - silentSince);
}

void AudioEngine::Core::begin() {
    if (started) return;
    started = true;
    if (held) return;
    if (mode == Mode::Card) SDL_PauseAudioDevice(device, 0);
    if (played) played->hold(false);
    silentSince = settings.now();
}

void AudioEngine::Core::holdClock(bool h) {
    if (!started) {
        held = h;
        return;
    }
    switch (mode) {
        case Mode::Virtual:
            break;  // the headless player holds its ticks itself
        case Mode::Card:
            SDL_PauseAudioDevice(device, h ? 1 : 0);
            played->hold(h);
            break;
        case Mode::External:
            played->hold(h);
            break;
        case Mode::Silent:
            if (h && !held) silentBase += settings.now() - silentSince;
            if (!h && held) silentSince = settings.now();
            break;
    }
    held = h;
}

// ---------------------------------------------------------------------------
// The main thread's work.

void AudioEngine::Core::send(Command c) {
    if (c.voice) c.voice->inFlight.fetch_add(1, std::memory_order_relaxed);
    if (pending.empty() && mixer.send(c)) return;
    pending.push_back(c);
}

void AudioEngine::Core::flushPending() {
    while (!pending.empty() && mixer.send(pending.front())) pending.pop_front();
}

void AudioEngine::Core::renderTo(std::int64_t target) {
    std::int64_t at = mixer.position();
    if (target - at > kMostSilentCatchUp && mode == Mode::Silent) {
        mixer.skip(target - at - kMostSilentCatchUp);
        at = mixer.position();
    }
    while (at < target) {
        flushPending();
        auto n = static_cast<std::size_t>(std::min<std::int64_t>(target - at, kRenderChunk));
        if (!decoder.threaded()) decoder.service();
        mixer.render(buffer.data(), n);
        wav.write(buffer.data(), n);
        if (settings.tap) settings.tap(reinterpret_cast<const float*>(buffer.data()), n);
        at += static_cast<std::int64_t>(n);
    }
}

void AudioEngine::Core::afterTick(const Stage& stage) {
    if (mode == Mode::Virtual) {
        std::int64_t from = mixer.position();
        std::int64_t to = timeline.frameAtTick(static_cast<std::int64_t>(stage.tickCount()));
        renderTo(to);
        mic->produce(from, to);
    }
    sync(stage);
}

void AudioEngine::Core::sync(const Stage& stage) {
    begin();
    checkCard();
    if (mode == Mode::Silent) {
        double t = clockSeconds();
        renderTo(static_cast<std::int64_t>(std::floor(t * kRate)) + offset);
    }
    pump();
    reconcile(stage);
    flushPending();
}

void AudioEngine::Core::pump() {
    flushPending();
    std::vector<std::shared_ptr<PlaybackImpl>> done;
    Notice n;
    while (mixer.receive(n)) {
        Voice* v = n.voice;
        v->retired = true;
        if (v->kind == Voice::Kind::Track) {
            v->dropped.store(true, std::memory_order_release);
            decoder.wake();
            for (auto& t : tracks)
                if (t.voice == v) t.voice = nullptr;  // refused: it never sounded
        }
        if (n.type == Notice::Type::Refused) reportOnce("too many sounds at once; one stays silent");
        if (v->kind == Voice::Kind::Feed && n.type != Notice::Type::Retired) {
            auto it = std::find_if(playbacks.begin(), playbacks.end(), [&](auto& p) { return p->voice == v; });
            if (it != playbacks.end()) {
                (*it)->completed = true;
                done.push_back(*it);
                playbacks.erase(it);
            }
        }
    }
    // Completion notices, each once; a handler removed meanwhile gets none.
    for (auto& p : done) {
        auto handlers = p->notices;
        for (auto& [key, fn] : handlers)
            if (findKey(p->notices, key) != p->notices.end()) fn();
    }
    // Sample requests for every playback that needs more.
    auto snapshot = playbacks;
    for (auto& p : snapshot) {
        while (p->playing() && !p->ended) {
            Voice& v = *p->voice;
            auto buffered = static_cast<std::int64_t>(v.ring.capacity() - v.ring.freeSpace());
            if (buffered >= feedAhead() || v.ring.freeSpace() < static_cast<std::size_t>(kMaxRequestFrames)) break;
            request(*p);
        }
    }
    mic->pump();
    for (auto& line : decoder.takeErrors()) reportOnce(line);
    freeVoices();
}

void AudioEngine::Core::request(PlaybackImpl& p) {
    requestBytes.clear();
    requestBytes.reserve(2 * sizeof(float) * kMaxRequestFrames);
    auto feeders = p.sound->feeders;
    for (auto& [key, fn] : feeders) {
        if (!p.playing()) return;  // a feeder stopped it: the answer goes nowhere
        if (findKey(p.sound->feeders, key) != p.sound->feeders.end()) fn(requestBytes);
    }
    if (!p.playing()) return;
    std::size_t frames = requestBytes.samples() / 2;
    if (frames > static_cast<std::size_t>(kMaxRequestFrames)) {
        reportOnce("a sound's feeder answered with more than 8192 frames; only 8192 are played");
        frames = kMaxRequestFrames;
    }
    std::memcpy(requestFrames.data(), requestBytes.data(), frames * sizeof(Frame));
    Voice& v = *p.voice;
    v.ring.push(requestFrames.data(), frames);  // pump made room for a whole answer
    v.written += static_cast<std::int64_t>(frames);
    if (frames < static_cast<std::size_t>(kMinRequestFrames)) {
        p.ended = true;
        v.endAfter.store(v.written, std::memory_order_release);
    }
}

void AudioEngine::Core::freeVoices() {
    std::erase_if(voices, [](const std::unique_ptr<Voice>& v) {
        return v->retired && v->inFlight.load(std::memory_order_acquire) == 0 &&
               (v->kind == Voice::Kind::Feed || v->released.load(std::memory_order_acquire));
    });
}

Voice* AudioEngine::Core::startTrack(const Clip& clip, std::int64_t at) {
    const std::string& id = clip.def().sound;
    auto it = pack.sounds.find(id);
    if (it == pack.sounds.end()) {
        reportOnce("sound " + id + " is not in the course pack; " + clip.path() + " stays silent");
        return nullptr;
    }
    auto v = std::make_unique<Voice>(Voice::Kind::Track, kTrackRing);
    v->startSample = at;
    v->startFrame = framesAtTick(clip.currentFrame() - 1, fps);
    v->speed = timeline.speed();
    if (v->speed != 1) {  // the stretched frames count from the clip's frame
        v->fileStart = v->startFrame;
        v->startFrame = 0;
    }
    v->path = pack.dir.empty() ? it->second.file : pack.dir + "/" + it->second.file;
    v->soundId = id;
    Voice* raw = v.get();
    voices.push_back(std::move(v));
    decoder.add(raw);
    send(Command{Command::Type::Add, raw});
    return raw;
}

void AudioEngine::Core::stopVoice(Voice* v) { send(Command{Command::Type::Remove, v}); }

// A new speed runs from the present tick on: the clock turns at it, and every
// track that plays starts again there, stretched to it (reconcile).
void AudioEngine::Core::followSpeed(const Stage& stage) {
    double speed = stage.playingSpeed();
    if (speed == timeline.speed()) return;
    if (std::find(kPlayingSpeeds.begin(), kPlayingSpeeds.end(), speed) == kPlayingSpeeds.end()) {
        reportOnce("a playing speed of " + std::to_string(speed) + " is not one of " +
                   std::string(kPlayingSpeedChoices) + "; the sound stays at the speed it had");
        return;
    }
    timeline.setSpeed(speed, static_cast<std::int64_t>(stage.tickCount()));
}

void AudioEngine::Core::reconcile(const Stage& stage) {
    for (auto& t : tracks) t.seen = false;
    followSpeed(stage);
    // The clock reports the frame being heard, with the card's measured
    // latency; so a voice goes on its tick's own frame. What of its start the
    // mixer has already passed is dropped: the sound stays under the picture.
    std::int64_t at = timeline.frameAtTick(static_cast<std::int64_t>(stage.tickCount()));
    for (const Clip* c : stage.tracks()) {
        auto it = std::find_if(tracks.begin(), tracks.end(),
                               [&](const TrackState& t) { return t.clip == c && t.def == &c->def(); });
        if (it == tracks.end()) {
            tracks.push_back(TrackState{c, &c->def(), c->soundEpoch(), nullptr, false});
            it = tracks.end() - 1;
        }
        it->seen = true;
        bool playing = c->isPlaying();
        bool restart = playing && (!it->voice || it->epoch != c->soundEpoch() || it->voice->speed != timeline.speed());
        if (it->voice && (!playing || restart)) {
            stopVoice(it->voice);
            it->voice = nullptr;
        }
        if (restart) it->voice = startTrack(*c, at);
        it->epoch = c->soundEpoch();
    }
    std::erase_if(tracks, [&](const TrackState& t) {
        if (t.seen) return false;
        if (t.voice) stopVoice(t.voice);  // the clip is gone
        return true;
    });
    float l = 1, r = 1;
    panGains(stage.soundTransform().volume, stage.soundTransform().pan, l, r);
    if (l != gainL || r != gainR) {
        gainL = l;
        gainR = r;
        send(Command{Command::Type::Gain, nullptr, l, r});
    }
}

// ---------------------------------------------------------------------------
// The engine's face.

std::unique_ptr<AudioEngine> AudioEngine::create(const PackDef& pack, AudioSettings settings, std::string& error) {
    if (!settings.now) settings.now = steadyNow;
    if (!settings.report)
        settings.report = [](const std::string& line) { std::cerr << "lessonplayer: " << line << std::endl; };
    auto core = std::make_shared<Core>(pack, std::move(settings));
    if (!core->init(error)) return nullptr;
    return std::unique_ptr<AudioEngine>(new AudioEngine(core));
}

std::unique_ptr<AudioEngine> createCardAudio(const PackDef& pack, Host& host) {
    AudioSettings s;
    s.device = AudioSettings::Device::Card;
    std::string unused;  // a card that fails is not an error: the engine runs silent
    auto engine = AudioEngine::create(pack, std::move(s), unused);
    engine->onMicPermissionRequest([&host] { host.requestMicPermission(); });
    engine->attachTo(host);
    return engine;
}

AudioEngine::AudioEngine(std::shared_ptr<Core> core)
    : core_(std::move(core)),
      output_(std::make_unique<OutputImpl>(core_)),
      clock_(std::make_unique<EngineClock>(*core_)) {}

AudioEngine::~AudioEngine() {
    if (host_) host_->attachAudio(nullptr, nullptr);
}

void AudioEngine::attachTo(Host& host) {
    host_ = &host;
    host.attachAudio(output_.get(), core_->mic.get());
}

Clock& AudioEngine::clock() { return *clock_; }
void AudioEngine::sync(const Stage& stage) { core_->sync(stage); }
void AudioEngine::afterTick(const Stage& stage) { core_->afterTick(stage); }
void AudioEngine::setMicPermission(MicPermission p) { core_->mic->setPermission(p); }
void AudioEngine::onMicPermissionRequest(std::function<void()> fn) { core_->mic->onPermissionRequest(std::move(fn)); }
void AudioEngine::deviceCallback(float* interleaved, std::size_t frames) {
    core_->deviceCallback(reinterpret_cast<Frame*>(interleaved), frames);
}
void AudioEngine::serviceDecoder() {
    if (!core_->decoder.threaded()) core_->decoder.service();
}
std::int64_t AudioEngine::mixPosition() const { return core_->mixer.position(); }
bool AudioEngine::silent() const { return core_->mode == Core::Mode::Silent; }

}  // namespace lp
