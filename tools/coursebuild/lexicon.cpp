/*
 * Parses pronunciation entries and writes them in the notation each synthesizer takes. The reader
 * checks phones and syllables up front, and the functions that write entries lean on that: they
 * have no handling of their own for an unknown phone. Text is treated in two ways: withPhonemes
 * replaces known words in place, while lexiconWords splits a text into lookup words, the form in
 * which guessedWords expects its list. Entries are held in lower case, so words compared with them
 * must be in lower case too.
 */
#include "tools/coursebuild/lexicon.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "tools/coursebuild/course_sources.h"

namespace cb {
namespace fs = std::filesystem;

namespace {

// The CMU phone set; a vowel carries its stress, 1 or 0 (both engines' CMU
// lexicons know no secondary stress).
const std::set<std::string> kConsonants{"b",  "ch", "d", "dh", "f",  "g", "hh", "jh", "k", "l", "m", "n",
                                        "ng", "p",  "r", "s",  "sh", "t", "th", "v",  "w", "y", "z", "zh"};
// Held without the stress digit, which isVowel strips before it looks here.
const std::set<std::string> kVowels{"aa", "ae", "ah", "ao", "aw", "ax", "ay", "eh",
                                    "er", "ey", "ih", "iy", "ow", "oy", "uh", "uw"};

// The digit is required: "ih1" is a vowel, while "ih" and "ih2" are not. As neither is a
// consonant, readLexicon refuses both.
bool isVowel(const std::string& phone) {
    return phone.size() > 1 && (phone.back() == '0' || phone.back() == '1') &&
           kVowels.count(phone.substr(0, phone.size() - 1));
}

struct EspeakVowel {
    const char* cmu;
    const char* british;
    const char* american;
    const char* unstressed;  // British, where the weak form differs ("" for the same)
};

// The vowels as espeak-ng's en and en-us voices write them.
const EspeakVowel kEspeakVowels[] = {
    {"aa", "ɑː", "ɑː", ""},  {"ae", "a", "æ", ""},   {"ah", "ʌ", "ʌ", "ə"},  {"ao", "ɔː", "ɔː", ""},
    {"aw", "aʊ", "aʊ", ""},  {"ax", "ə", "ə", ""},   {"ay", "aɪ", "aɪ", ""}, {"eh", "ɛ", "ɛ", ""},
    {"er", "ɜː", "ɜː", "ə"}, {"ey", "eɪ", "eɪ", ""}, {"ih", "ɪ", "ɪ", ""},   {"iy", "iː", "iː", "i"},
    {"ow", "əʊ", "oʊ", ""},  {"oy", "ɔɪ", "ɔɪ", ""}, {"uh", "ʊ", "ʊ", ""},   {"uw", "uː", "uː", ""},
};

// Needs an entry for each phone in kConsonants: espeakPhonemes looks them up with at(), which
// throws on a missing key.
const std::map<std::string, std::string> kEspeakConsonants{
    {"b", "b"},  {"ch", "tʃ"}, {"d", "d"},  {"dh", "ð"}, {"f", "f"},  {"g", "ɡ"}, {"hh", "h"}, {"jh", "dʒ"},
    {"k", "k"},  {"l", "l"},   {"m", "m"},  {"n", "n"},  {"ng", "ŋ"}, {"p", "p"}, {"r", "ɹ"},  {"s", "s"},
    {"sh", "ʃ"}, {"t", "t"},   {"th", "θ"}, {"v", "v"},  {"w", "w"},  {"y", "j"}, {"z", "z"},  {"zh", "ʒ"},
};

// The punctuation espeak-ng keeps in its phonemes, which Piper's voices
// take as symbols of their own.
constexpr char kPhonemePunctuation[] = ".,:;!?";

}  // namespace

// Syllables are flattened first so that a look at the next phone crosses syllable boundaries. "f
// aa1 . s t er0" gives "fˈɑːstə" in British English and "fˈɑːstɚ" in American.
std::string espeakPhonemes(const Pronunciation& p, bool american) {
    std::vector<std::string> phones;
    for (const auto& syllable : p.syllables) phones.insert(phones.end(), syllable.begin(), syllable.end());
    std::string out;
    for (std::size_t i = 0; i < phones.size(); ++i) {
        const std::string& ph = phones[i];
        if (!isVowel(ph)) {
            // British English says an r only before a vowel.
            const bool vowelNext = i + 1 < phones.size() && isVowel(phones[i + 1]);
            if (ph == "r" && !american && !vowelNext) continue;
            out += kEspeakConsonants.at(ph);
            continue;
        }
        const std::string base = ph.substr(0, ph.size() - 1);
        const bool stressed = ph.back() == '1';
        for (const EspeakVowel& v : kEspeakVowels) {
            if (base != v.cmu) continue;
            // The mark goes directly before the vowel, not at the start of the syllable as in
            // dictionaries.
            if (stressed) out += "ˈ";
            const bool rNext = i + 1 < phones.size() && phones[i + 1] == "r";
            if (american && base == "er")
                out += stressed ? "ɜː" : "ɚ";
            else if (!american && base == "eh" && rNext)
                out += "eə";  // "they're", "where": the centring diphthong
            else
                out += !stressed && *v.unstressed ? v.unstressed : american ? v.american : v.british;
        }
    }
    return out;
}

// Collects letters and apostrophes into a word and settles it at the first other character, which
// is then copied or moved into the block. "It's faster." becomes "It's [[fˈɑːstə.]]" when only
// "faster" is in the lexicon.
std::string withPhonemes(const std::string& text, const std::vector<Pronunciation>& lexicon, bool american) {
    std::string out, word;
    bool inBlock = false;  // the text so far ends with a word's phoneme block
    auto flush = [&] {
        // A word's own apostrophes belong to it; quotes round it do not.
        std::size_t lead = 0, trail = word.size();
        while (lead < trail && word[lead] == '\'') ++lead;
        while (trail > lead && word[trail - 1] == '\'') --trail;
        std::string lower;
        for (std::size_t i = lead; i < trail; ++i)
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(word[i])));
        const Pronunciation* found = nullptr;
        for (const Pronunciation& p : lexicon)
            if (!lower.empty() && p.word == lower) found = &p;
        if (found)
            out += word.substr(0, lead) + "[[" + espeakPhonemes(*found, american) + "]]" + word.substr(trail);
        else
            out += word;
        // An empty word leaves the flag alone, so in "faster?!" the second mark still follows the
        // first into the block. A closing quote after the word clears it, since the text then no
        // longer ends with "]]".
        if (!word.empty()) inBlock = found && trail == word.size();
        word.clear();
    };
    for (char c : text) {
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '\'') {
            word += c;
            continue;
        }
        flush();
        // Piper hands the text after a phoneme block to espeak-ng on its
        // own, which says a leading ":" or "!" as a word ("colon") and
        // drops a leading "," "." or "?", and with it the pause or the
        // tune. The punctuation goes inside the block, as espeak-ng itself
        // writes it after a word.
        if (inBlock && std::strchr(kPhonemePunctuation, c) && c != '\0') {
            // The text ends with "]]" here, so two back from the end is just inside the block,
            // after any mark put there before.
            out.insert(out.size() - 2, 1, c);
            continue;
        }
        out += c;
        inBlock = false;
    }
    // A text that ends in a letter has no later character to settle its last word.
    flush();
    return out;
}

// Only the character before each "]]" is examined, because withPhonemes puts punctuation last in a
// block.
bool punctuationInPhonemes(const std::string& phonemeText) {
    for (std::size_t at = phonemeText.find("]]"); at != std::string::npos; at = phonemeText.find("]]", at + 2))
        if (at > 0 && std::strchr(kPhonemePunctuation, phonemeText[at - 1])) return true;
    return false;
}

std::vector<Pronunciation> readLexicon(const fs::path& file) {
    std::vector<Pronunciation> out;
    std::ifstream in(file);
    if (!in) return out;
    std::set<std::string> seen;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        auto fail = [&](const std::string& what) {
            throw SourceError(file.string() + ":" + std::to_string(number) + ": " + what);
        };
        std::istringstream words(line);
        std::string word;
        // A "#" starts a comment only as the first thing on a line; after a word it is read as a
        // phone and refused.
        if (!(words >> word) || word[0] == '#') continue;
        Pronunciation p;
        p.line = number;
        for (unsigned char c : word) {
            if (!std::isalpha(c) && c != '\'') fail("'" + word + "' is not a word of letters");
            p.word += static_cast<char>(std::tolower(c));
        }
        // Compared after lowering, so "Kate" and "kate" count as the same word.
        if (!seen.insert(p.word).second) fail("'" + p.word + "' has a pronunciation already");
        // Opened before the first phone, so back() below is valid. A leading, doubled or trailing
        // "." leaves a syllable empty, and the vowel count further down refuses it, as it does a
        // word without phones.
        p.syllables.emplace_back();
        for (std::string phone; words >> phone;) {
            if (phone == ".") {
                p.syllables.emplace_back();
                continue;
            }
            if (!isVowel(phone) && !kConsonants.count(phone))
                fail("'" + phone + "' is not a CMU phone (vowels carry a stress digit: ih1, ax0)");
            p.syllables.back().push_back(phone);
        }
        // festivalEntry writes one stress for a syllable and takes it from the vowel, so there
        // must be exactly one.
        for (const auto& syl : p.syllables) {
            int vowels = 0;
            for (const auto& ph : syl) vowels += isVowel(ph);
            if (vowels != 1) fail("every syllable of '" + p.word + "' needs exactly one vowel");
        }
        out.push_back(std::move(p));
    }
    return out;
}

// Syllable boundaries are dropped, while each vowel keeps its stress digit.
std::string fliteEntry(const Pronunciation& p) {
    std::string out = p.word + " :";
    for (const auto& syl : p.syllables)
        for (const auto& ph : syl) out += " " + ph;
    return out;
}

// Stress moves from the vowel to the syllable: "k ih1" becomes "((k ih) 1)".
std::string festivalEntry(const Pronunciation& p) {
    std::string out = "(\"" + p.word + "\" nil (";
    bool first = true;
    for (const auto& syl : p.syllables) {
        if (!first) out += ' ';
        first = false;
        std::string phones;
        char stress = '0';
        for (const auto& ph : syl) {
            phones += (phones.empty() ? "" : " ") + (isVowel(ph) ? ph.substr(0, ph.size() - 1) : ph);
            if (isVowel(ph)) stress = ph.back();
        }
        out += "((" + phones + ") " + stress + ")";
    }
    return out + "))";
}

// Unlike the course's lexicon, this file must exist. Lines that do not begin with (" are skipped,
// which passes over headers and comments.
std::set<std::string> readDictionaryWords(const fs::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": the pronouncing dictionary cannot be read");
    std::set<std::string> words;
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 3 || line[0] != '(' || line[1] != '"') continue;
        const auto close = line.find('"', 2);
        if (close != std::string::npos) words.insert(line.substr(2, close - 2));
    }
    // An empty set would make guessedWords report every word outside the course's lexicon.
    if (words.empty()) throw std::runtime_error(file.string() + ": holds no dictionary entries");
    return words;
}

std::vector<std::string> guessedWords(const std::vector<std::string>& words, const std::set<std::string>& dictionary,
                                      const std::vector<Pronunciation>& lexicon) {
    std::set<std::string> known = dictionary;
    for (const Pronunciation& p : lexicon) known.insert(p.word);
    std::set<std::string> guessed;
    for (const std::string& w : words) {
        std::string bare;  // the dictionary writes "don't" as "dont"
        for (char c : w)
            if (c != '\'') bare += c;
        if (known.count(w) || known.count(bare)) continue;
        // The length check keeps a bare "'s" from being looked up as an empty word.
        if (w.size() > 2 && w.ends_with("'s") && known.count(w.substr(0, w.size() - 2))) continue;
        guessed.insert(w);
    }
    return {guessed.begin(), guessed.end()};
}

// Apostrophes are kept inside a word and stripped from its ends: "don't" stays whole, "teachers'"
// gives "teachers". A digit drops the whole run it stands in, so "mid-20s" gives only "mid".
std::vector<std::string> lexiconWords(const std::string& text) {
    std::vector<std::string> out;
    std::string w;
    bool digit = false;
    auto flush = [&] {
        while (!w.empty() && w.back() == '\'') w.pop_back();
        while (!w.empty() && w.front() == '\'') w.erase(0, 1);
        if (!w.empty() && !digit) out.push_back(w);
        w.clear();
        digit = false;
    };
    for (unsigned char c : text) {
        if (std::isalpha(c) || c == '\'') {
            w += static_cast<char>(std::tolower(c));
        } else if (std::isdigit(c)) {
            digit = true;
            w += static_cast<char>(c);
        } else if (c == '-') {
            flush();  // "twenty-four": two words to the lexicon
        } else {
            flush();
        }
    }
    flush();
    return out;
}

// Entries follow the lexicon's order, once each however often the text uses the word. An edit to
// an entry the text does not use leaves the result unchanged.
std::string pronunciationsOf(const std::string& text, const std::vector<Pronunciation>& lexicon) {
    std::string out;
    const std::vector<std::string> words = lexiconWords(text);
    for (const Pronunciation& p : lexicon)
        if (std::find(words.begin(), words.end(), p.word) != words.end()) out += fliteEntry(p) + "\n";
    return out;
}

}  // namespace cb
