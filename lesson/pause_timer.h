#pragma once
// The repetition pause: the selector timerr holds the setting ("t1".."t4"),
// the timer timerr/delaytime counts it out and then moves the pages on.

#include "runtime/stage.h"

namespace lp::lesson {

// Starts the pause of the setting that timerr stands on, if it stands on one.
void startPauseForSetting(Stage& stage);

// Attaches delaytime's idle and end-frame actions.
void installPauseTimer(Stage& stage);

}  // namespace lp::lesson
