#pragma once
// Widths of text as the player sets it: the course's font files registered
// with fontconfig and measured by pango through the player's own layout
// settings, so that what the build lays out is what the screen shows.

#include <string>

namespace cb {

// Registers the fonts of the folder the build copies them from (Andika,
// regular and bold). Called once before anything is measured; measuring
// before it measures in whatever face pango falls back to.
void useFonts(const std::string& fontDir);

// The logical width of one line of s in Andika at `size` stage pixels.
double textWidth(const std::string& s, double size, bool bold = false);

}  // namespace cb
