#pragma once
// The course's own pronunciations (course/lexicon.txt): words the
// synthesizers' lexicon lacks, or says in a way a British teacher would
// not accept. The written text never changes; only what is spoken does.
//
//   # comment
//   kilometre   k ih1 . l ax0 . m iy0 . t er0
//
// A word, then its syllables separated by " . ", in the CMU phone set that
// both flite and Festival use; a vowel's digit is its stress (1 stressed,
// 0 not).

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace cb {

struct Pronunciation {
    std::string word;                                 // lower case
    std::vector<std::vector<std::string>> syllables;  // phones with the vowel's stress digit
    int line = 0;
};

// Reads the lexicon; a missing file is an empty lexicon. A malformed line
// or an unknown phone is a SourceError naming the file and line.
std::vector<Pronunciation> readLexicon(const std::filesystem::path& file);

// flite's form of an entry: "kilometre : k ih1 l ax0 m iy0 t er0".
std::string fliteEntry(const Pronunciation& p);

// Festival's: ("kilometre" nil (((k ih) 1) ((l ax) 0) ((m iy) 0) ((t er) 0))).
std::string festivalEntry(const Pronunciation& p);

// The Piper voices' form: the IPA phonemes of espeak-ng, which their models
// were trained on, with the stress mark before the stressed vowel, in
// British English ("kˈɪləmiːtə") or American ("kˈɪləmiːtɚ").
std::string espeakPhonemes(const Pronunciation& p, bool american);

// The text with every word the lexicon holds replaced by its phonemes in
// Piper's [[ ... ]] block; the rest, and the punctuation that shapes the
// tune, kept as they are (punctuation right after such a word goes inside
// its block: "[[fˈɑːstə.]]").
std::string withPhonemes(const std::string& text, const std::vector<Pronunciation>& lexicon, bool american);

// Whether a text made by withPhonemes holds punctuation inside a block.
bool punctuationInPhonemes(const std::string& phonemeText);

// The words of the synthesizers' pronouncing dictionary: Festival's copy of
// the CMU dictionary, lines of the form ("word" pos (syllables)). flite's
// lexicon is the same dictionary with the entries its letter-to-sound rules
// get right left out, so a word found here is one both engines know.
std::set<std::string> readDictionaryWords(const std::filesystem::path& file);

// The words of `words` that neither the dictionary nor the course's own
// lexicon holds ("kate's" counts as known when "kate" is, "don't" when the
// dictionary's "dont" is), sorted, once each.
std::vector<std::string> guessedWords(const std::vector<std::string>& words, const std::set<std::string>& dictionary,
                                      const std::vector<Pronunciation>& lexicon);

// The words of a text as a lexicon looks them up: lower case letters and
// apostrophes, nothing with a digit.
std::vector<std::string> lexiconWords(const std::string& text);

// The course's own pronunciations of the words of `text` (flite's entries,
// one a line): what a clip's cache key holds of the lexicon.
std::string pronunciationsOf(const std::string& text, const std::vector<Pronunciation>& lexicon);

}  // namespace cb
