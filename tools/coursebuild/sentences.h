#pragma once
// A dialogue line as it is spoken: split into its sentences, each of which
// the synthesizer speaks on its own, so that a full stop inside a line gets
// a real pause, and each marked with the tune its end takes.

#include <string>
#include <vector>

namespace cb {

enum class Tune {
    Statement,  // ends falling: statements, commands, exclamations
    Rising,     // a yes/no question ("Have you got a temperature?", "Really?")
    Falling,    // a wh-question or an either-or question ("Where is it?")
};

struct SpokenSentence {
    std::string text;
    Tune tune = Tune::Statement;
};

// Splits at '.', '!' or '?' (and any closing quote after it) followed by a
// blank; the marks stay with their sentence. Blank pieces are dropped.
std::vector<SpokenSentence> splitSentences(const std::string& line);

// The tune of one sentence: a question rises unless it opens (after an
// interjection such as "And", "So" or "Oh,") with a question word, or
// offers a choice with "or".
Tune tuneOf(const std::string& sentence);

}  // namespace cb
