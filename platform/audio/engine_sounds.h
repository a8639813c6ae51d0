#pragma once
// The on-demand output sounds of the system's code and their playbacks: the
// handles it holds. They reach the engine through a weak pointer, so a
// handle kept after the engine is gone does nothing.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/audio_engine.h"
#include "platform/audio/mixer.h"
#include "runtime/audio_api.h"

namespace lp::audio {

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

class OutputImpl : public SoundOutput {
public:
    explicit OutputImpl(std::weak_ptr<AudioEngine::Core> core) : core_(std::move(core)) {}
    std::shared_ptr<OutputSound> createSound() override { return std::make_shared<SoundImpl>(core_); }

private:
    std::weak_ptr<AudioEngine::Core> core_;
};

}  // namespace lp::audio
