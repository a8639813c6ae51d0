// The on-demand sounds: their handles, feeding their voices through the
// sample requests, and the mixer's notices back to the main thread.

#include <algorithm>
#include <cstring>

#include "platform/audio/engine_core.h"
#include "runtime/playing_speed.h"

namespace lp {

using namespace audio;

namespace audio {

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

}  // namespace audio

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

}  // namespace lp
