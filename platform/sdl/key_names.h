#pragma once
// The names the system's key handlers see for SDL's keys.

#include <SDL.h>

#include <string>

namespace lp {

// "back" for a phone's Back key, "escape", letters and digits as
// themselves, a few named keys, else SDL's own name in lower case with
// spaces as underscores.
std::string keyName(const SDL_Keysym& k);

}  // namespace lp
