// The track clips' voices: each clip that plays has one, made at its tick's
// frame of the mix, moved on a jump, stopped with the clip; and the playing
// speed, which the timeline follows.

#include <algorithm>

#include "platform/audio/engine_core.h"
#include "runtime/playing_speed.h"

namespace lp {

using namespace audio;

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

// The card has taken the mix some way past the frame it sounds (its queue,
// and the buffer it is filling). A voice placed on its tick's own frame
// would lose that much of its start; so the voice goes where the card has
// not yet taken, and the timeline waits for it: the tick's picture is shown
// when its sound begins (the windowed player presents a picture only once
// the clock has reached its tick). Where another track already sounds, the
// new voice keeps its tick's frame and loses its start instead: waiting
// would part that track from its picture or break it up.
std::int64_t AudioEngine::Core::firstFrameHeardWhole(std::int64_t at, bool othersSound) {
    if ((mode != Mode::Card && mode != Mode::External) || othersSound) return at;
    std::int64_t first = mixer.position() + cardBuffer + kFirstDecodeFrames;
    if (first <= at) return at;
    timeline.delay(first - at);
    return first;
}

void AudioEngine::Core::reconcile(const Stage& stage) {
    for (auto& t : tracks) t.seen = false;
    followSpeed(stage);
    // The clock reports the frame being heard, with the card's measured
    // latency; so a voice goes on its tick's own frame, or the timeline
    // waits for it (firstFrameHeardWhole).
    std::vector<std::size_t> starting;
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
        if (restart) starting.push_back(static_cast<std::size_t>(it - tracks.begin()));
        it->epoch = c->soundEpoch();
    }
    if (!starting.empty()) {
        bool othersSound =
            std::any_of(tracks.begin(), tracks.end(), [](const TrackState& t) { return t.seen && t.voice; });
        std::int64_t at =
            firstFrameHeardWhole(timeline.frameAtTick(static_cast<std::int64_t>(stage.tickCount())), othersSound);
        for (std::size_t i : starting) tracks[i].voice = startTrack(*tracks[i].clip, at);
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

// The frame of the track that the tick's stretch of the mix sounds, against
// where the decoder found its sound to end.
bool AudioEngine::Core::sounding(const Clip& clip, std::int64_t tick) const {
    if (!clip.isPlaying()) return false;
    auto it = std::find_if(tracks.begin(), tracks.end(),
                           [&](const TrackState& t) { return t.clip == &clip && t.def == &clip.def(); });
    if (it == tracks.end() || !it->voice) return false;
    const Voice& v = *it->voice;
    std::int64_t frame = v.startFrame + (timeline.frameAtTick(tick) - v.startSample);
    return frame < v.soundEnd.load(std::memory_order_acquire);
}

}  // namespace lp
