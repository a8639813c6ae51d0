/*
 * Drives the three track clips and closes the lesson's loop: a page action plays its track from a
 * label, a cue frame halts it and starts the pause, and the pause's end moves the pages on.
 * Position and playing state live in the clips, so nothing is stored here.
 */
#include "lesson/tracks.h"

#include "lesson/operations.h"
#include "lesson/page_table.h"
#include "lesson/paths.h"
#include "lesson/pause_timer.h"

namespace lp::lesson {

void playTrackFromSentence(Stage& stage, std::string_view track, int page) {
    stage.at(track).playFrom(sentenceLabel(page));
}

void stopTrack(Stage& stage, std::string_view track) { stage.at(track).stop(); }

void stopAllTracks(Stage& stage) {
    for (const char* t : kTracks) stopTrack(stage, t);
}

void silenceAndRewindTrack(Stage& stage, std::string_view track) { stage.at(track).stopAt(kTrackIdleFrame); }

void silenceAndRewindAllTracks(Stage& stage) {
    for (const char* t : kTracks) silenceAndRewindTrack(stage, t);
}

void resumeTrack(Stage& stage, std::string_view track) { stage.at(track).play(); }

// Starts on frame 2, since the action on frame 1 would stop the track at once.
void playMysoundFromFirstSentence(Stage& stage) { stage.at(kTracks[0]).playFrom(kFirstSentenceFrame); }

void replaySentence(Stage& stage) {
    const Clip* pages = stage.find(paths::txtcon);
    if (!pages) return;
    const int page = pages->currentFrame();
    // Keeps trackOf from returning null, which must not become a string_view.
    if (page < 1 || page > kPages) return;
    playTrackFromSentence(stage, trackOf(page), page);
    resetPauseTimer(stage);
}

bool lessonRunning(const Stage& stage) {
    for (const char* t : kTracks)
        if (stage.at(t).isPlaying()) return true;
    return stage.at(paths::delaytime).isPlaying();
}

namespace {

// A sentence has ended: the track halts, and the pause of the setting in
// force begins. Without a setting the lesson waits for the learner.
void onCue(Clip& track) {
    // The next sentence follows on the same track, so it would sound during the pause if the track
    // ran on.
    track.stop();
    startPauseForSetting(track.stage());
}

}  // namespace

void installTracks(Stage& stage) {
    for (const char* t : kTracks) {
        stage.addFrameAction(t, kTrackIdleFrame, [](Clip& self) { self.stop(); });
        // Cue frames come from the "cue" marks of the clip's symbol; a track without them gets its
        // idle action only.
        const SymbolDef* def = stage.symbolAt(t);
        if (!def) continue;  // the course check reports a missing track
        auto cues = def->marks.find("cue");
        if (cues == def->marks.end()) continue;
        for (int f : cues->second) stage.addFrameAction(t, f, onCue);
    }
}

}  // namespace lp::lesson
