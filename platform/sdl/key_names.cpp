/*
 * Turns an SDL key into a short name, trying the Back scancode first, then letters and digits, a
 * fixed list, and last SDL's own name for the key.
 */
#include "platform/sdl/key_names.h"

#include <cctype>

namespace lp {

std::string keyName(const SDL_Keysym& k) {
    if (k.scancode == SDL_SCANCODE_AC_BACK) return "back";
    SDL_Keycode s = k.sym;
    // SDL's codes for these keys are their ASCII characters, so the cast gives the name; letters
    // are lower case even with shift held.
    if ((s >= SDLK_a && s <= SDLK_z) || (s >= SDLK_0 && s <= SDLK_9)) return std::string(1, static_cast<char>(s));
    switch (s) {
        case SDLK_ESCAPE:
            return "escape";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "enter";
        case SDLK_SPACE:
            return "space";
        case SDLK_TAB:
            return "tab";
        case SDLK_BACKSPACE:
            return "backspace";
        case SDLK_DELETE:
            return "delete";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_HOME:
            return "home";
        case SDLK_END:
            return "end";
        case SDLK_PAGEUP:
            return "pageup";
        case SDLK_PAGEDOWN:
            return "pagedown";
        case SDLK_AC_BACK:
            return "back";
        default:
            break;
    }
    std::string name = SDL_GetKeyName(s);
    // "Left Shift" becomes left_shift. The cast to unsigned char is needed because tolower is
    // undefined for negative values, which bytes outside ASCII can give.
    for (char& c : name) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace lp
