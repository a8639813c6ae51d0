#pragma once
// The three lesson tracks and the operations every control uses on them.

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
// mysound jumps to frame 2, where sentence 1 begins, and plays.
void playMysoundFromFrame2(Stage& stage);

// Attaches the idle-frame and cue actions of the three tracks.
void installTracks(Stage& stage);

}  // namespace lp::lesson
