#include "platform/sdl/window_open.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "platform/sdl/window_manager.h"

namespace lp {

// With no display to reach, SDL falls back to drawing off screen, and the
// player would run with nothing to see; only a driver asked for by name
// (SDL_VIDEODRIVER) may be one without a screen. A display that is named
// but turns the connection away (a busy X server may, for a moment) is
// tried a few times before the player gives up.
bool startVideo() {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    bool named = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    for (int attempt = 1;; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::cerr << "lessonplayer: cannot open a window: " << SDL_GetError() << '\n';
            return false;
        }
        const char* driver = SDL_GetCurrentVideoDriver();
        bool screenless = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
        if (!screenless || (asked && *asked)) return true;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (!named || attempt == 4) {
            std::cerr << "lessonplayer: cannot open a window: no display (is DISPLAY or WAYLAND_DISPLAY set?)\n";
            return false;
        }
        SDL_Delay(250);
    }
}

SDL_Window* createPlayerWindow(const StageDef& sd, bool windowed, bool& coversScreen) {
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0 || desktop.w <= 0 || desktop.h <= 0) {
        desktop.w = sd.width;
        desktop.h = sd.height;
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    int w = desktop.w, h = desktop.h;
    coversScreen = false;
    if (windowed) {
        // The stage's own size where it fits, else scaled into most of the
        // screen.
        flags |= SDL_WINDOW_RESIZABLE;
        double room = std::min(0.9 * desktop.w / sd.width, 0.9 * desktop.h / sd.height);
        double scale = std::min(1.0, room);
        w = std::max(1, static_cast<int>(std::lround(sd.width * scale)));
        h = std::max(1, static_cast<int>(std::lround(sd.height * scale)));
    } else if (!windowManagerRuns()) {
        // Nobody to grant full screen: a borderless window over the screen.
        flags |= SDL_WINDOW_BORDERLESS;
        coversScreen = true;
    } else {
        // The desktop's size: a 0 x 0 full-screen window comes out 1 x 1
        // where no window manager sizes it.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    int at = coversScreen ? 0 : SDL_WINDOWPOS_CENTERED;
    return SDL_CreateWindow("lessonplayer", at, at, w, h, flags);
}

}  // namespace lp
