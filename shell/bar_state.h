#pragma once
// What the control bar shows of the state it controls, kept up to date on
// every frame: a mark under Play while the lesson runs (a track speaks or a
// repetition pause counts), a stroke across the text control while the
// sentence is hidden, the speaker struck through at volume 0, and the how-to
// strip's arrow dimmed at the end it cannot pass. The marks
// are clips of the root scene's own (a clip that loops to carry the check,
// and its children), each optional: content without them shows nothing.

#include "runtime/stage.h"

namespace lp::shell {

namespace bar {
inline constexpr const char* watcher = "barstate";  // loops on frames 1..2
inline constexpr const char* playing = "barstate/playing";
inline constexpr const char* textOff = "barstate/textoff";
inline constexpr const char* volumeIcon = "volum";
inline constexpr const char* stripFirst = "barstate/stripfirst";  // over pervl
inline constexpr const char* stripLast = "barstate/striplast";    // over nextl
// Each mark's two frames: off, on.
inline constexpr int kOff = 1, kOn = 2;
}  // namespace bar

void installBarState(Stage& stage);

}  // namespace lp::shell
