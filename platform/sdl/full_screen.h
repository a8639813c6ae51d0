#pragma once
// The window's full screen: SDL's own where a window manager grants it;
// where none runs, the window itself turns borderless over the screen and
// goes back to its place and size (SDL's full screen there changes only
// what SDL reports, not the X window).

#include <SDL.h>

namespace lp {

class FullScreen {
public:
    // coversScreen: the window was opened borderless over the screen, and
    // has no other size to go to.
    void attach(SDL_Window* window, bool coversScreen) {
        window_ = window;
        coversScreen_ = coversScreen;
    }
    void enter();
    void toggle();

private:
    void coverByHand(bool cover);

    SDL_Window* window_ = nullptr;
    bool coversScreen_ = false;
    bool handCovered_ = false;  // turned full screen by hand (no window manager)
    SDL_Rect handRestore_{};    // where that window goes back to
};

}  // namespace lp
