#pragma once
// The X server going away under a running player (it was stopped, or the
// session ended): Xlib cannot carry on, so the player says so in one line
// and ends with status 1 at once, without the exit-time clean-up of
// libraries whose objects are still alive in the window.

namespace lp {

// Installs the handler for the process; safe to call again.
void endOnDisplayLoss();

}  // namespace lp
