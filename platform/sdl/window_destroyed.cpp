#include "platform/sdl/window_destroyed.h"

#include <SDL_syswm.h>

#include <atomic>

#if LP_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace lp {
namespace {

std::atomic<bool> gDestroyed{false};

#if LP_HAVE_X11
XErrorHandler gPrevious = nullptr;
unsigned long gWindow = 0;
Display* gDisplay = nullptr;

// A BadWindow error about the player's own window means it was destroyed.
// From then on the player only closes, and the errors about what SDL still
// frees of the window (its graphics context, its pixmaps) are expected too.
// Any other error goes to the handler there was before.
int onXError(Display* display, XErrorEvent* e) {
    if (gDestroyed || (e->resourceid == gWindow && e->error_code == BadWindow)) {
        gDestroyed = true;
        return 0;
    }
    return gPrevious ? gPrevious(display, e) : 0;
}
#endif

}  // namespace

void watchWindowDestroyed(SDL_Window* window) {
#if LP_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    gWindow = info.info.x11.window;
    gDisplay = info.info.x11.display;
    XErrorHandler before = XSetErrorHandler(onXError);
    if (before != onXError) gPrevious = before;
#else
    (void)window;
#endif
}

bool windowDestroyed() { return gDestroyed; }

void settleWindowErrors() {
#if LP_HAVE_X11
    if (gDisplay) XSync(gDisplay, False);
    gDisplay = nullptr;
#endif
}

}  // namespace lp
