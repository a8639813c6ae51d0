#pragma once
// Another program may destroy the player's window (a window manager's kill,
// `xdotool windowclose`). X then answers SDL's next request on it with a
// BadWindow error, which Xlib's default handler turns into exit status 1.
// watchWindowDestroyed takes those errors for the window and counts them
// as the window being closed; windowDestroyed() tells the player's loop to
// end as it does for a close. Elsewhere than on X it does nothing.

#include <SDL.h>

namespace lp {

void watchWindowDestroyed(SDL_Window* window);
bool windowDestroyed();
// Called after SDL destroys the window: the errors X sends about it still
// reach the handler above, before SDL puts back the one it had.
void settleWindowErrors();

}  // namespace lp
