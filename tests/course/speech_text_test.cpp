// What the synthesizers are given: a line split into its sentences with the
// tune each ends on, and the course's own pronunciations in every engine's
// form, with each mistake in the lexicon reported by file and line.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tools/coursebuild/course_sources.h"
#include "tools/coursebuild/lexicon.h"
#include "tools/coursebuild/sentences.h"

namespace cb {
namespace {

namespace fs = std::filesystem;

// Table-driven: each line goes through splitSentences, and both the pieces and their tunes must
// match in order. A blank line must give no sentences at all, rather than one empty one.
TEST(Sentences, ALineSplitsAtEachSentenceEndAndEachGetsItsTune) {
    struct Case {
        std::string line;
        std::vector<std::pair<std::string, Tune>> want;
    };
    const std::vector<Case> cases{
        {"Good morning, Mrs Green. Please sit down. How can I help you?",
         {{"Good morning, Mrs Green.", Tune::Statement},
          {"Please sit down.", Tune::Statement},
          {"How can I help you?", Tune::Falling}}},
        {"Have you got a temperature?", {{"Have you got a temperature?", Tune::Rising}}},
        {"Oh, really? It's only one o'clock.",
         {{"Oh, really?", Tune::Rising}, {"It's only one o'clock.", Tune::Statement}}},
        {"Hello, are you Mark?", {{"Hello, are you Mark?", Tune::Rising}}},
        // A question word after an opener, and a choice, both fall.
        {"Oh no, when is it going to get here?", {{"Oh no, when is it going to get here?", Tune::Falling}}},
        {"Now, how do we get there, by car or by train?",
         {{"Now, how do we get there, by car or by train?", Tune::Falling}}},
        {"Or the mountains in Wales?", {{"Or the mountains in Wales?", Tune::Falling}}},
        // A closing quote stays with its sentence; a full stop inside a number splits nothing.
        {"\"Can you close the window?\" \"Certainly.\"",
         {{"\"Can you close the window?\"", Tune::Statement}, {"\"Certainly.\"", Tune::Statement}}},
        {"It's 3.5 kilometres.", {{"It's 3.5 kilometres.", Tune::Statement}}},
        {"  ", {}},
    };
    for (const Case& c : cases) {
        const std::vector<SpokenSentence> got = splitSentences(c.line);
        // A fatal check, because the loop indexes both lists by the same i; with different lengths
        // it would read past the end of the shorter one.
        ASSERT_EQ(got.size(), c.want.size()) << c.line;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.want[i].first) << c.line;
            // Compared as integers, so a failure prints two plain numbers.
            EXPECT_EQ(static_cast<int>(got[i].tune), static_cast<int>(c.want[i].second)) << got[i].text;
        }
    }
}

// Writes the text to a file named after the running test and the process, so tests run in parallel
// processes do not overwrite each other. Call it only inside a test, where current_test_info() is
// not null. A second call in the same test replaces the first text, and the caller removes the
// file.
fs::path writeLexicon(const std::string& text) {
    const fs::path f = fs::temp_directory_path() /
                       ("lp_lexicon_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                        "_" + std::to_string(getpid()) + ".txt");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the caller reads it.
    std::ofstream(f) << text;
    return f;
}

// The dots mark syllables. The flite form drops them and leaves the stress digit on the vowel,
// while the festival form groups by syllable and moves the digit behind the group: "k ih1" becomes
// ((k ih) 1).
TEST(Lexicon, AnEntryReachesBothEnginesInTheirOwnForm) {
    const fs::path f = writeLexicon("# comment\n\nKilometre  k ih1 . l ax0 . m iy0 . t er0\nisn't ih1 . z ax0 n t\n");
    const std::vector<Pronunciation> lex = readLexicon(f);
    // Removed before the first assertion, so a fatal failure leaves no file behind.
    fs::remove(f);
    ASSERT_EQ(lex.size(), 2u);
    EXPECT_EQ(lex[0].word, "kilometre");
    EXPECT_EQ(lex[0].line, 3);
    EXPECT_EQ(fliteEntry(lex[0]), "kilometre : k ih1 l ax0 m iy0 t er0");
    EXPECT_EQ(festivalEntry(lex[0]), "(\"kilometre\" nil (((k ih) 1) ((l ax) 0) ((m iy) 0) ((t er) 0)))");
    EXPECT_EQ(festivalEntry(lex[1]), "(\"isn't\" nil (((ih) 1) ((z ax n t) 0)))");
    // A lexicon that does not exist reads as an empty one instead of throwing.
    EXPECT_TRUE(readLexicon(fs::temp_directory_path() / "lp_no_such_lexicon.txt").empty());
}

TEST(Lexicon, APiperVoiceIsGivenTheEntryAsEspeakPhonemesInItsAccent) {
    const fs::path f = writeLexicon(
        "kilometre  k ih1 . l ax0 . m iy0 . t er0\nthey're dh eh1 r\npractise p r ae1 k . t ih0 s\n"
        "lucia l uw0 . th iy1 . ax0\n");
    const std::vector<Pronunciation> lex = readLexicon(f);
    fs::remove(f);
    ASSERT_EQ(lex.size(), 4u);
    struct Case {
        std::size_t entry;
        const char* british;
        const char* american;
    };
    // As espeak-ng's en and en-us voices write these words: British English
    // drops an r before a consonant or at the end, and "they're" ends on
    // the centring diphthong.
    for (const Case& c : {Case{0, "kˈɪləmitə", "kˈɪləmitɚ"}, Case{1, "ðˈeə", "ðˈɛɹ"}, Case{2, "pɹˈaktɪs", "pɹˈæktɪs"},
                          Case{3, "luːθˈiːə", "luːθˈiːə"}}) {
        EXPECT_EQ(espeakPhonemes(lex[c.entry], false), c.british) << lex[c.entry].word;
        EXPECT_EQ(espeakPhonemes(lex[c.entry], true), c.american) << lex[c.entry].word;
    }
    // In a sentence only whole words are replaced, whatever their case, and
    // the punctuation that shapes the tune stays; right after a replaced
    // word it goes inside the block, where espeak-ng would not read it out
    // as "colon" or drop it.
    EXPECT_EQ(withPhonemes("They're 3 kilometres, Kilometre? 'kilometre' practised.", lex, false),
              "[[ðˈeə]] 3 kilometres, [[kˈɪləmitə?]] '[[kˈɪləmitə]]' practised.");
    EXPECT_EQ(withPhonemes("Practise: they're here! Kilometre, kilometre.", lex, true),
              "[[pɹˈæktɪs:]] [[ðˈɛɹ]] here! [[kˈɪləmitɚ,]] [[kˈɪləmitɚ.]]");
    EXPECT_EQ(withPhonemes("No entries here.", {}, true), "No entries here.");
    EXPECT_TRUE(punctuationInPhonemes("[[pɹˈæktɪs:]] here"));
    EXPECT_FALSE(punctuationInPhonemes("[[pɹˈæktɪs]]: here. Then?"));
}

// In the duplicate case "Bad" clashes with "bad" because words are compared in lower case, and the
// error names the second line, not the first.
TEST(Lexicon, EachMistakeNamesItsLine) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"ok  k ow1\nbad  b aex1 d\n", ":2: 'aex1' is not a CMU phone"},
        {"bad  b ae2 d\n", ":1: 'ae2' is not a CMU phone"},  // no secondary stress
        {"bad  b . ae1 d\n", ":1: every syllable of 'bad' needs exactly one vowel"},
        {"bad  b ae1 d\nBad  b ae1 d\n", ":2: 'bad' has a pronunciation already"},
        {"ba-d  b ae1 d\n", ":1: 'ba-d' is not a word of letters"},
    };
    for (const auto& [text, want] : cases) {
        const fs::path f = writeLexicon(text);
        try {
            readLexicon(f);
            // Reached only when readLexicon did not throw. The failure is not fatal, so the file
            // is still removed and the remaining cases run.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const SourceError& e) {
            // Searched for as a part of the message, since the file name before the line number
            // changes with each process.
            EXPECT_NE(std::string(e.what()).find(want), std::string::npos) << e.what();
        }
        fs::remove(f);
    }
}

// "don't" is covered by "dont" and "kate's" by "kate", so neither is guessed. "kilometres" is,
// although our lexicon has the singular.
TEST(Lexicon, OnlyWordsInNeitherTheDictionaryNorOurLexiconAreGuessed) {
    const std::set<std::string> dictionary{"the", "dont", "kate", "lucia"};
    const std::vector<Pronunciation> ours{{"kilometre", {{"k", "ih1"}}, 1}};
    const std::vector<std::string> words =
        lexiconWords("The kilometre, don't! Kate's kilometres; twenty-four 24 the 'quoted' Lucia");
    // The words keep their order and repeats ("the" comes twice). The hyphen splits a word, the
    // number 24 is dropped, and quote marks go while inner apostrophes stay.
    EXPECT_EQ(words, (std::vector<std::string>{"the", "kilometre", "don't", "kate's", "kilometres", "twenty", "four",
                                               "the", "quoted", "lucia"}));
    // The guesses come back in alphabetical order, not in the order of the text.
    EXPECT_EQ(guessedWords(words, dictionary, ours),
              (std::vector<std::string>{"four", "kilometres", "quoted", "twenty"}));
}

}  // namespace
}  // namespace cb
