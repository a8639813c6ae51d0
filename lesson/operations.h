#pragma once
// The lesson player's shared operations: what every control that navigates,
// opens a section or stops the audio does to the three lesson tracks and the
// pause timer. Defined once here; every section uses these.

#include <string_view>

#include "runtime/stage.h"

namespace lp::lesson {

// The track jumps to the sentence's label ("s" + page) and plays.
void playTrackFromSentence(Stage& stage, std::string_view track, int page);
// The track halts where it stands; a later resume continues from there.
void stopTrack(Stage& stage, std::string_view track);
void stopAllTracks(Stage& stage);
// The track stops at its idle frame 1 and falls silent.
void silenceAndRewindTrack(Stage& stage, std::string_view track);
void silenceAndRewindAllTracks(Stage& stage);
// The track plays on from the frame where it stands.
void resumeTrack(Stage& stage, std::string_view track);
// mysound jumps to the frame where sentence 1 begins, and plays.
void playMysoundFromFirstSentence(Stage& stage);
// Play: acts on the track that speaks the page shown. Halted inside the
// page's sentence, it resumes there; while a pause counts, the pause ends at
// once and the pages move on as at its end; otherwise the page's sentence
// plays from its label. The pause timer is reset; no other track is touched.
void playPageShown(Stage& stage);

// Cancels a pending pause: delaytime stops at its idle frame.
void resetPauseTimer(Stage& stage);

// The page shown speaks its sentence again from its label, and a pending
// pause is cancelled: what entering the page does, without moving the
// pages. During a pause that is the sentence just heard. Before the pages
// come onto the root scene there is nothing to replay.
void replaySentence(Stage& stage);
// A sentence sounds on one of the three tracks, or a pause counts.
bool lessonRunning(const Stage& stage);

}  // namespace lp::lesson
