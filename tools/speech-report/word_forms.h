#pragma once
// Words written two ways that a listener hears as one: British and American
// spellings, a title and its spoken form, a contraction and its full form.
// The recognizer's generic model is American and prefers one way, so both
// the text and what was heard are brought to the same form before they are
// compared; a word is never counted wrong for its spelling alone.

#include <string>
#include <string_view>
#include <vector>

namespace sr {

// One word (lower case) in the form it is compared in: "colour" -> "color",
// "mrs" -> "missus", "ok" -> "okay". Other words come back unchanged.
std::string commonSpelling(std::string_view word);

// Words in compared form, with every full form of a contraction ("i am",
// "do not") joined into the contraction ("i'm", "don't"), so that the text
// and what was heard count the same number of words whichever was said.
std::vector<std::string> joinContractions(const std::vector<std::string>& words);

}  // namespace sr
