#include "platform/sdl/event_wait.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if LP_HAVE_X11
#include <X11/Xlib.h>
#include <poll.h>
#endif

namespace lp {

EventWait::EventWait(SDL_Window* window) {
#if LP_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) {
        x11Display_ = info.info.x11.display;
    }
#else
    (void)window;
#endif
}

void EventWait::wait(int milliseconds) {
#if LP_HAVE_X11
    if (x11Display_) {
        auto* display = static_cast<Display*>(x11Display_);
        // Events Xlib has already read (XPending also sends what is queued
        // for the server) need no wait; SDL's next pump takes them.
        if (XPending(display) > 0) return;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, milliseconds);
        return;
    }
#endif
    SDL_WaitEventTimeout(nullptr, milliseconds);
}

}  // namespace lp
