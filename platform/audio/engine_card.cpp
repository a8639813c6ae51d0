// The sound card: opening it, the render its thread asks for, closing it in
// order whatever state it is in, noticing that it is lost and looking for
// it again, and the clock the player reads (the card's played frames, or
// the monotonic clock where nothing is heard).

#include <cstdlib>
#include <cstring>

#include "platform/audio/engine_core.h"

namespace lp {

using namespace audio;

// The card runs from here on, playing silence until the first sync starts
// the clock: its first buffers then meet an empty queue (a device opened
// paused gets silence written into it by SDL, and its queue would be full
// before the clock could see it fill).
bool AudioEngine::Core::openCard(std::string& why) {
    if (!sdlAudio) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = SDL_GetError();
            return false;
        }
        sdlAudio = true;  // the microphone's capture goes through SDL as well
    }
    const int frames = std::clamp(settings.bufferFrames, 64, 8192);
    gate = new CardGate([this](Frame* out, std::size_t n, std::int64_t queued) { renderCard(out, n, queued); });
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver && std::strcmp(driver, "pulseaudio") == 0) viaPulse = true;
    if (viaPulse) {
        std::string pulseWhy;
        pulse = PulseCard::open(frames, gate, pulseWhy);
    }
    if (!pulse && !openSdlCard(why)) {
        delete gate;
        gate = nullptr;
        return false;
    }
    offset = pulse ? frames * PulseCard::kTargetBuffers : cardBuffer;
    if (pulse) cardBuffer = frames;
    played = std::make_unique<PlayedClock>(kRate, offset, settings.now);
    played->hold(true);
    decoder.startThread();
    if (pulse)
        pulse->pause(false);
    else
        SDL_PauseAudioDevice(device, 0);
    return true;
}

bool AudioEngine::Core::openSdlCard(std::string& why) {
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(std::clamp(settings.bufferFrames, 64, 8192));
    want.callback = cardCallback;
    want.userdata = gate;
    // No changes allowed: SDL converts to whatever the card takes.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device) {
        why = SDL_GetError();
        return false;
    }
    cardBuffer = have.samples;
    return true;
}

// The gate closes first: from then on the card's thread renders nothing and
// touches nothing of the engine. A card that ended (removed, or its server
// gone) or still answers is closed and freed; a hung one's thread may never
// come back, so it keeps its gate and is left where it is.
void AudioEngine::Core::closeCard(bool hung) {
    if (!gate) return;
    gate->close();
    if (pulse) {
        // A server that stopped answering holds the card's thread in a
        // write; it is not waited for longer than this.
        if (hung || !pulse->stop(0.5)) {
            hung = true;
            PulseCard::abandon(std::move(pulse));
        }
        pulse.reset();
    }
    if (device) {
        if (hung)
            sdlHung = true;
        else
            SDL_CloseAudioDevice(device);  // joins SDL's audio thread
        device = 0;
    }
    if (hung)
        keepForTheRun(gate);
    else
        delete gate;
    gate = nullptr;
}

AudioEngine::Core::~Core() {
    // The card's thread first: nothing may render while the rest goes.
    bool hung = mode == Mode::Card && played->quietFor() > kLostAfter / 2;
    closeCard(hung);
    mic.reset();
    decoder.stopThread();
    if (sdlAudio && !sdlHung) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioEngine::Core::renderCard(Frame* out, std::size_t frames, std::int64_t queued) {
    std::int64_t start = mixer.position();
    mixer.render(out, frames);
    played->took(start, static_cast<std::int64_t>(frames), queued);
}

void AudioEngine::Core::checkCard() {
    if (mode == Mode::Silent) {
        retryCard();
        return;
    }
    if (mode != Mode::Card && mode != Mode::External) return;
    bool ended = mode == Mode::Card && (pulse ? pulse->lost() : SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED);
    if (ended)
        goSilent("the audio device was removed", false);
    else if (played->quietFor() > (played->steady() ? kLostAfter : kLostAtStartAfter))
        goSilent("the audio device stopped taking sound", true);
}

// From here on the main thread mixes, paced by the monotonic clock, so that
// the ticks, the on-demand sounds and their notices go on as before.
void AudioEngine::Core::goSilent(const std::string& why, bool hung) {
    double t = std::max(clockFloor, played->seconds());
    bool wasHeld = played->held();
    closeCard(hung && mode == Mode::Card);  // an external device has no thread of its own
    decoder.stopThread();
    // A card that ended is looked for again; a hung one is not: opening a
    // stream on a server that stopped answering would hang the player too.
    lostCard = mode == Mode::Card && !hung;
    mode = Mode::Silent;
    silentBase = t;
    silentSince = settings.now();
    retryAt = silentSince + kRetryEvery;
    held = wasHeld;
    report(why + "; the player goes on without sound");
}

// A lost card (a sound server restarted, a headset plugged back) is looked
// for every few seconds. The mix has gone on meanwhile, so the card picks
// up from the clock's place, and the clock never goes back.
void AudioEngine::Core::retryCard() {
    if (!lostCard || !started || settings.now() < retryAt) return;
    retryAt = settings.now() + kRetryEvery;
    double t = clockSeconds();
    std::string why;
    if (!openCard(why)) return;
    renderTo(static_cast<std::int64_t>(std::floor(t * kRate)));
    clockFloor = t;
    mode = Mode::Card;
    lostCard = false;
    if (held) {
        if (pulse)
            pulse->pause(true);
        else
            SDL_PauseAudioDevice(device, 1);
    } else {
        played->hold(false);
    }
    report("the audio device is back; the sound goes on");
}

double AudioEngine::Core::clockSeconds() {
    switch (mode) {
        case Mode::Virtual:
            return static_cast<double>(mixer.position()) / kRate;
        case Mode::Card:
        case Mode::External:
            checkCard();
            if (mode != Mode::Silent) return std::max(clockFloor, played->seconds());
            break;
        case Mode::Silent:
            break;
    }
    return held || !started ? silentBase : silentBase + (settings.now() - silentSince);
}

void AudioEngine::Core::pauseCard(bool h) {
    if (pulse)
        pulse->pause(h);
    else if (device)
        SDL_PauseAudioDevice(device, h ? 1 : 0);
    played->hold(h);
}

void AudioEngine::Core::begin() {
    if (started) return;
    started = true;
    silentSince = settings.now();
    if (mode != Mode::Card && mode != Mode::External) return;
    pauseCard(held);
    // The timeline starts at the frame heard now: the card has played
    // silence since it opened, and the ticks must not run to catch it up.
    if (mode == Mode::Card && !held) timeline.startAt(static_cast<std::int64_t>(std::floor(played->seconds() * kRate)));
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
        case Mode::External:
            pauseCard(h);
            break;
        case Mode::Silent:
            if (h && !held) silentBase += settings.now() - silentSince;
            if (!h && held) silentSince = settings.now();
            break;
    }
    held = h;
}

}  // namespace lp
