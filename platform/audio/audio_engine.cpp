#include "platform/audio/audio_engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <utility>

#include "platform/audio/buffer_frames.h"
#include "platform/audio/engine_core.h"
#include "runtime/playing_speed.h"

namespace lp {

using namespace audio;

std::int64_t framesAtTick(std::int64_t n, double fps) {
    if (!(fps > 0)) fps = 24;
    double whole = std::round(fps);
    if (std::fabs(fps - whole) < 1e-9) return n * kRate / static_cast<std::int64_t>(whole);
    return static_cast<std::int64_t>(std::floor(static_cast<double>(n) * kRate / fps + 1e-7));
}

namespace {

double steadyNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

class EngineClock : public Clock {
public:
    explicit EngineClock(AudioEngine::Core& core) : core_(core) {}
    double seconds() override { return core_.timelineSeconds(); }
    void hold(bool held) override { core_.holdClock(held); }

private:
    AudioEngine::Core& core_;
};

}  // namespace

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
            cardBuffer = settings.bufferFrames;
            played = std::make_unique<PlayedClock>(kRate, offset, settings.now);
            played->hold(true);
            gate = new CardGate([this](Frame* out, std::size_t n, std::int64_t queued) { renderCard(out, n, queued); });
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

std::unique_ptr<AudioEngine> createCardAudio(const PackDef& pack, Host& host, int bufferFrames) {
    AudioSettings s;
    s.device = AudioSettings::Device::Card;
    s.bufferFrames = bufferFrames;
    if (!s.bufferFrames) {
        const char* chosen = std::getenv(kBufferFramesVariable);
        s.bufferFrames = chosen ? parseBufferFrames(chosen) : kDefaultBufferFrames;
        if (!s.bufferFrames) {
            std::cerr << "lessonplayer: " << kBufferFramesVariable << " takes a number of frames from 256 to 8192, not "
                      << chosen << "; the card gets " << kDefaultBufferFrames << std::endl;
            s.bufferFrames = kDefaultBufferFrames;
        }
    }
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
void AudioEngine::deviceCallback(float* interleaved, std::size_t frames, std::int64_t queued) {
    auto* out = reinterpret_cast<Frame*>(interleaved);
    if (core_->gate)
        core_->gate->pass(out, frames, queued);
    else
        std::fill(out, out + frames, Frame{});
}
void AudioEngine::serviceDecoder() {
    if (!core_->decoder.threaded()) core_->decoder.service();
}
bool AudioEngine::sounding(const Stage& stage, const Clip& track) const {
    return core_->sounding(track, static_cast<std::int64_t>(stage.tickCount()));
}
std::int64_t AudioEngine::mixPosition() const { return core_->mixer.position(); }
bool AudioEngine::silent() const { return core_->mode == Core::Mode::Silent; }

}  // namespace lp
