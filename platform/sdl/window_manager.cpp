/*
 * Asks the X server itself, over a short-lived connection of its own, and answers true whenever it
 * cannot ask.
 */
#include "platform/sdl/window_manager.h"

#include <SDL.h>

#include <cstring>

#if LP_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace lp {

bool windowManagerRuns() {
#if LP_HAVE_X11
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return true;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return true;
    // An EWMH window manager names its check window on the root window.
    Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    bool found = false;
    // XInternAtom was told not to create the atom, so None means no client has ever named it on
    // this server.
    if (check != None) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &items, &left,
                               &data) == Success) {
            // A missing property also returns Success, with type None, so the type and count
            // decide.
            found = type == XA_WINDOW && items == 1;
            if (data) XFree(data);
        }
    }
    XCloseDisplay(d);
    return found;
#else
    return true;
#endif
}

}  // namespace lp
