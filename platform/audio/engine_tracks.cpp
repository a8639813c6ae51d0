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
