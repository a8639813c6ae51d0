#pragma once
// A sound output and a microphone that the test drives by hand: it delivers
// each microphone block and answers each output request itself, so that the
// recorder's handlers run exactly when the test says.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/audio_api.h"

namespace lp::test {

// Handlers in the order they were added, at most one for each key. A second add under a key is
// refused and the first handler stays; to replace it, remove it first.
template <class F>
struct Keyed {
    std::vector<std::pair<std::string, F>> list;
    bool add(HandlerKey k, F f) {
        if (has(k)) return false;
        // The key's text is copied, so the entry does not depend on the caller's storage.
        list.emplace_back(std::string(k), std::move(f));
        return true;
    }
    void remove(HandlerKey k) {
        std::erase_if(list, [&](const auto& e) { return e.first == k; });
    }
    bool has(HandlerKey k) const {
        return std::any_of(list.begin(), list.end(), [&](const auto& e) { return e.first == k; });
    }
};

class FakeSound;

class FakePlayback : public Playback {
public:
    explicit FakePlayback(std::shared_ptr<FakeSound> s) : sound(std::move(s)) {}
    void stop() override { stopped = true; }
    bool playing() const override { return !stopped && !completed; }
    void onComplete(HandlerKey key, NoticeHandler h) override { notices.add(key, std::move(h)); }
    void offComplete(HandlerKey key) override { notices.remove(key); }
    std::int64_t framesHeard() const override { return playing() ? heard : 0; }

    std::shared_ptr<FakeSound> sound;
    std::int64_t heard = 0;  // frames answered; the fake plays what it is given at once
    Keyed<NoticeHandler> notices;
    bool stopped = false, completed = false;
};

class FakeSound : public OutputSound, public std::enable_shared_from_this<FakeSound> {
public:
    void onSampleRequest(HandlerKey key, SampleRequestHandler h) override { feeders.add(key, std::move(h)); }
    void offSampleRequest(HandlerKey key) override { feeders.remove(key); }
    std::shared_ptr<Playback> play() override;
    Keyed<SampleRequestHandler> feeders;
    // Points into the FakeOutput that made this sound. createSound must set it before play() is
    // called, and that output must still exist then.
    std::vector<std::weak_ptr<FakePlayback>>* started = nullptr;
};

inline std::shared_ptr<Playback> FakeSound::play() {
    // shared_from_this needs a sound already owned by a shared_ptr, as createSound makes it.
    auto p = std::make_shared<FakePlayback>(shared_from_this());
    started->push_back(p);
    return p;
}

class FakeOutput : public SoundOutput {
public:
    std::shared_ptr<OutputSound> createSound() override {
        auto s = std::make_shared<FakeSound>();
        s->started = &started;
        return s;
    }
    // The playback started last (kept alive here, as an engine keeps it).
    std::shared_ptr<FakePlayback> last() {
        if (started.empty()) return nullptr;
        return started.back().lock();
    }
    // One output request to p: every feeder appends; a short answer ends the
    // sound and raises its completion notice once. Returns the frames as
    // (left, right) pairs.
    std::vector<std::pair<float, float>> request(FakePlayback& p) {
        std::vector<std::pair<float, float>> frames;
        if (!p.playing()) return frames;
        SampleBytes out;
        auto feeders = p.sound->feeders.list;
        for (auto& [key, fn] : feeders)
            if (p.sound->feeders.has(key)) fn(out);
        for (std::size_t i = 0; i + 1 < out.samples(); i += 2) frames.emplace_back(out.sample(i), out.sample(i + 1));
        p.heard += static_cast<std::int64_t>(frames.size());
        if (frames.size() < static_cast<std::size_t>(kMinRequestFrames) && p.playing()) {
            p.completed = true;
            auto notices = p.notices.list;
            for (auto& [key, fn] : notices)
                if (p.notices.has(key)) fn();
        }
        return frames;
    }
    std::vector<std::weak_ptr<FakePlayback>> started;
};

class FakeMic : public Microphone {
public:
    void setSilenceLevel(double level) override { silence = level; }
    double silenceLevel() const override { return silence; }
    void setGain(double g) override { gain_ = g; }
    double gain() const override { return gain_; }
    void setRate(int khz) override { rate_ = khz; }
    int rate() const override { return rate_; }
    void onSampleData(HandlerKey key, MicBlockHandler h) override { handlers.add(key, std::move(h)); }
    void offSampleData(HandlerKey key) override { handlers.remove(key); }
    bool found() const override { return found_; }
    MicPermission permission() const override { return permission_; }
    void requestPermission() override { ++requests; }

    // Having a handler registered is what counts as capturing, whether or not blocks arrive.
    bool capturing() const { return !handlers.list.empty(); }
    // Delivers one block to every handler registered.
    void deliver(const std::vector<float>& samples) {
        SampleBytes b;
        b.reserve(samples.size() * sizeof(float));
        for (float s : samples) b.writeFloat(s);
        // Copied for the same reason as the feeders: a handler may remove itself during the block,
        // for example when it ends the capture.
        auto hs = handlers.list;
        for (auto& [key, fn] : hs)
            if (handlers.has(key)) fn(b);
    }

    double silence = 10, gain_ = 30;
    int rate_ = 8;
    MicPermission permission_ = MicPermission::Granted;
    bool found_ = true;
    int requests = 0;
    Keyed<MicBlockHandler> handlers;
};

}  // namespace lp::test
