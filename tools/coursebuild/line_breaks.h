#pragma once
// Breaks a sentence into the lines a reader takes in best: as few lines as
// its length needs, broken where the sentence breaks (after a full stop, then
// after a comma, then before a joining word such as "and" or "because"), and
// of lengths as even as those breaks allow.

#include <string>
#include <vector>

namespace cb {

// The lines of s set at `size` in a box `width` wide (Andika's average
// advance, layout::kAdvance, measures them).
std::vector<std::string> balancedLines(const std::string& s, double size, double width);

}  // namespace cb
