// The sound card: opening it, its callback, noticing that it is lost, and
// the clock the player reads (the card's played frames, or the monotonic
// clock where nothing is heard).

#include <thread>

#include "platform/audio/engine_core.h"

namespace lp {

using namespace audio;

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

}  // namespace lp
