#include "event_wait.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if LP_HAVE_X11
#include <X11/Xlib.h>
#include <poll.h>
#endif

namespace lp {

#if LP_HAVE_X11
struct EventWait::X11 {
    Display* display = nullptr;
};
#else
struct EventWait::X11 {};
#endif

EventWait::EventWait(SDL_Window* window) {
#if LP_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) {
        x11_ = std::make_unique<X11>();
        x11_->display = info.info.x11.display;
    }
#else
    (void)window;
#endif
}

EventWait::~EventWait() = default;

void EventWait::wait(int milliseconds) {
#if LP_HAVE_X11
    if (x11_) {
        // Events Xlib has already read (XPending also sends what is queued
        // for the server) need no wait; SDL's next pump takes them.
        if (XPending(x11_->display) > 0) return;
        pollfd fd{ConnectionNumber(x11_->display), POLLIN, 0};
        poll(&fd, 1, milliseconds);
        return;
    }
#endif
    SDL_WaitEventTimeout(nullptr, milliseconds);
}

}  // namespace lp
