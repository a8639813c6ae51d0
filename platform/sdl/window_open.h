#pragma once
// Starting SDL's video on a real display and creating the player's window.

#include <SDL.h>

#include "runtime/defs.h"

namespace lp {

// Starts SDL's video and events; false (with one line on standard error)
// when no real display can be reached.
bool startVideo();

// The player's window: the stage's size scaled into most of the screen
// (windowed, resizable), else the desktop's size in full screen, or a
// borderless window over the screen where no window manager grants full
// screen (coversScreen is then set). Null with SDL's error on failure.
SDL_Window* createPlayerWindow(const StageDef& stage, bool windowed, bool& coversScreen);

}  // namespace lp
