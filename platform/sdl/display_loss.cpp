#include "platform/sdl/display_loss.h"

#include <unistd.h>

#include <cstdlib>

#if LP_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace lp {

#if LP_HAVE_X11
namespace {

// Xlib ends the process itself if this returns; it must not. Only
// async-signal-safe calls: the connection is gone and Xlib's state with it.
int displayLost(Display*) {
    static const char line[] = "lessonplayer: the connection to the display was lost\n";
    ssize_t written = write(STDERR_FILENO, line, sizeof line - 1);
    (void)written;
    std::_Exit(1);
}

}  // namespace

void endOnDisplayLoss() { XSetIOErrorHandler(displayLost); }
#else
void endOnDisplayLoss() {}
#endif

}  // namespace lp
