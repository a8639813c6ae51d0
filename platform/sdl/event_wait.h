#pragma once

struct SDL_Window;

namespace lp {

// Sleeps until the window system has input for the window or a timeout
// passes, without SDL_WaitEventTimeout. On X11 that function wakes itself by
// sending a message to the window over a second X connection; a message
// still on its way when the window closes fails on a window that no longer
// exists, and Xlib's default handler then ends the process with status 1 as
// SDL shuts down. Here the wait is a poll of the X connection instead, so no
// such message is ever sent. Other video drivers use SDL's own wait.
// SDL events posted by other threads (audio device changes, a quit signal)
// are seen at the latest when the timeout ends.
class EventWait {
public:
    explicit EventWait(SDL_Window* window);

    void wait(int milliseconds);

private:
    void* x11Display_ = nullptr;  // the window's X Display, where it is on X11
};

}  // namespace lp
