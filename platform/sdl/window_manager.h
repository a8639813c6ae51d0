#pragma once
// Whether a window manager runs on the X display SDL uses.

namespace lp {

// False only on an X display that answers and has no window manager (an
// Xvfb or a kiosk's bare server). There SDL's full-screen request goes to
// nobody, and SDL waits 100 ms at each of several steps for a manager to
// act on it; a borderless window the size of the screen at its corner looks
// the same and opens at once. Elsewhere (Wayland, no X) true.
bool windowManagerRuns();

}  // namespace lp
