#pragma once
// Breaks a text into the lines a reader takes in best, measured by pango as
// the player sets them: as few lines as the box needs; broken after a
// sentence's end if it can be, else after a comma, else before a joining
// word such as "and" or "because"; never after an article, a preposition or
// an auxiliary, never inside a name, never leaving one word alone on the
// last line; and with the lines as even as those breaks allow.

#include <string>
#include <vector>

namespace cb {

// The lines of s set in Andika at `size` (bold or not) in a box `width` wide.
// A word wider than the box stays whole on a line of its own.
std::vector<std::string> balancedLines(const std::string& s, double size, double width, bool bold = false);

// The same lines joined by line feeds; each paragraph of s (its own lines)
// is broken on its own.
std::string brokenText(const std::string& s, double size, double width, bool bold = false);

}  // namespace cb
