#pragma once
#include "runtime/stage.h"

namespace lp::lesson {

// Attaches the idle-frame and cue actions of the three tracks.
void installTracks(Stage& stage);

}  // namespace lp::lesson
