#pragma once
// Text from a course pack put into one line of a message: control
// characters (line breaks, terminal escapes, C1 controls) and bytes that are
// not UTF-8 are written as escapes, so that what reaches a terminal is that
// one line and only shows.

#include <string>
#include <string_view>

namespace lp {

// "\n", "\r", "\t" by name, other control characters as "\x1b" or
// "\u009b", a byte that starts no valid UTF-8 sequence as "\xff".
std::string printable(std::string_view text);

// `text` as a message quotes it: a long one by its first 80 bytes or
// fewer, cut between characters, and "...".
std::string shownText(std::string_view text);

// `text` with every byte that starts no valid UTF-8 sequence replaced by
// U+FFFD, the replacement character: what reaches the fonts is text.
std::string validUtf8(std::string_view text);

}  // namespace lp
