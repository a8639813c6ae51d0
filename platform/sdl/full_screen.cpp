/*
 * Takes a window to full screen and back, through SDL or, when toggled with no window manager
 * running, by moving and resizing the window itself. Both entry points do nothing without a window
 * or when it already covers the screen.
 */
#include "platform/sdl/full_screen.h"

#include <algorithm>

#include "platform/sdl/window_manager.h"

namespace lp {

void FullScreen::enter() {
    if (!window_ || coversScreen_) return;
    if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN))
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void FullScreen::toggle() {
    if (!window_ || coversScreen_) return;
    if (!windowManagerRuns()) return coverByHand(!handCovered_);
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void FullScreen::coverByHand(bool cover) {
    if (cover) {
        SDL_DisplayMode d{};
        // SDL reports a failed display lookup as a negative index, which max turns into display 0.
        // If the mode cannot be read, the window and handCovered_ stay as they were.
        if (SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &d) != 0) return;
        // Saved before the changes below overwrite them.
        SDL_GetWindowPosition(window_, &handRestore_.x, &handRestore_.y);
        SDL_GetWindowSize(window_, &handRestore_.w, &handRestore_.h);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, 0, 0);
        SDL_SetWindowSize(window_, d.w, d.h);
    } else {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, handRestore_.w, handRestore_.h);
        SDL_SetWindowPosition(window_, handRestore_.x, handRestore_.y);
    }
    handCovered_ = cover;
}

}  // namespace lp
