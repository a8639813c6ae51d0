// The course's texts as a teacher reads them: every lesson has the pages and
// speakers of the lesson table, every line (lessons, vocabulary, grammar
// slides and narration, quiz, about page) is spelled right (British
// English, plus the course's own names), and every sentence reads as one.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "lesson/page_table.h"
#include "tests/course/course_data.h"
#include "tools/coursebuild/grammar_sources.h"

namespace lp::test {
namespace {

// The course's lines are spoken by the speakers of the player's lesson
// table, page by page: the portrait each page shows is the speaker's.
TEST(CourseTexts, EachLessonHasTheSpeakersAndPagesOfTheLessonTable) {
    const cb::Course& course = courseSources();
    // courseSources gives an empty course when reading fails, so this also stops the test before
    // its loops pass over nothing.
    ASSERT_EQ(static_cast<int>(course.lessons.size()), lesson::kLessons);
    for (const cb::Lesson& l : course.lessons)
        EXPECT_EQ(l.speakers.size(), 2u) << l.file << ": every lesson is a dialogue of two";
    const auto& table = lesson::pages();
    const std::vector<PageSource> pages = coursePages();
    // Fatal, because the loop below uses page numbers to index the table: page 1 reads row 0, and
    // equal sizes keep the last page in range.
    ASSERT_EQ(pages.size(), table.size());
    for (const PageSource& p : pages) {
        const lesson::Page& row = table[static_cast<std::size_t>(p.page - 1)];
        EXPECT_EQ(p.lesson->number, row.lesson) << "page " << p.page;
        EXPECT_EQ(p.sentence->code, row.speaker) << p.lesson->file << ": page " << p.page;
    }
    EXPECT_TRUE(cb::speakerMismatches(course).empty());
}

struct Line {
    std::string where, text;
};

// Every line a learner reads or hears, with where it comes from.
std::vector<Line> courseLines() {
    const cb::Course& c = courseSources();
    const std::string head = (c.dir / "course.txt").string();
    std::vector<Line> out{{head, c.title}};
    for (const auto& [track, line] : c.closing) out.push_back({head, line});
    for (const cb::Lesson& l : c.lessons) {
        const std::string f = l.file.string();
        out.push_back({f + " (title)", l.title});
        out.push_back({f + " (card)", l.card});
        for (const cb::Speaker& s : l.speakers) out.push_back({f + ":" + std::to_string(s.line), s.name});
        for (const cb::Sentence& s : l.dialogue) out.push_back({f + ":" + std::to_string(s.line), s.text});
        for (const cb::VocabEntry& v : l.vocabulary)
            out.push_back({f + ":" + std::to_string(v.line), v.word + ". " + v.meaning + ". " + v.example});
    }
    for (const cb::GrammarTopic& t : cb::readGrammar(c.dir / "grammar")) {
        const std::string f = t.file.string();
        out.push_back({f + " (title)", t.title + ". " + t.subtitle});
        for (const cb::GrammarSlide& s : t.slides) {
            std::string shown = s.heading + ". " + s.rule;
            for (const std::string& h : s.tableHead) shown += ". " + h;
            for (const auto& row : s.rows)
                for (const std::string& cell : row) shown += ". " + cell;
            for (const std::string& e : s.examples) shown += " " + e;
            out.push_back({f + ":" + std::to_string(s.line), shown});
            for (const cb::NarrationLine& n : s.narration)
                out.push_back({f + ":" + std::to_string(n.line), n.text + " " + n.answer});
        }
    }
    // The quiz and the about page, line by line as written: their keys,
    // placeholders and separators are no words.
    for (const char* name : {"quiz.txt", "about.txt"}) {
        const std::filesystem::path file = c.dir / name;
        std::ifstream in(file);
        EXPECT_TRUE(in) << file;
        std::string raw;
        for (int n = 1; std::getline(in, raw); ++n) {
            if (raw.empty() || raw[0] == '#') continue;
            for (const char* key : {"group:", "divider:", "title:", "subtitle:"})
                if (raw.rfind(key, 0) == 0) raw.erase(0, std::string(key).size());
            for (std::size_t a; (a = raw.find("{{")) != std::string::npos;)
                raw.erase(a, raw.find("}}", a) == std::string::npos ? std::string::npos : raw.find("}}", a) + 2 - a);
            for (char& ch : raw)
                if (ch == '|' || ch == '[' || ch == ']' || ch == '+' || ch == '/') ch = ' ';
            out.push_back({file.string() + ":" + std::to_string(n), raw});
        }
    }
    return out;
}

std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> out;
    std::string w;
    for (char c : text + " ") {
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '\'' || c == '-' || (c & 0x80)) {
            w += c;
        } else if (!w.empty()) {
            out.push_back(w);
            w.clear();
        }
    }
    return out;
}

// Works in two passes: hunspell reads all the lines at once and yields a set of unknown words,
// then each line is cut up again with wordsOf to find where those words stand. The lookup is
// exact, case included, so wordsOf has to cut words as hunspell does.
TEST(CourseTexts, EveryLineIsSpelledRight) {
    const std::vector<Line> lines = courseLines();
    ASSERT_FALSE(lines.empty());
    const std::filesystem::path input =
        std::filesystem::temp_directory_path() / ("lp_course_spelling_" + std::to_string(getpid()) + ".txt");
    {
        // The inner block closes the stream, so the whole text is on disk before hunspell opens
        // it.
        std::ofstream out(input);
        for (const Line& l : lines) out << l.text << "\n";
    }
    // hunspell -l lists each word it does not know; the course's own names
    // and words are in its word list.
    const std::string wordlist = LP_SOURCE_DIR "/course/wordlist.txt";
    std::string cmd = "hunspell -d en_GB -l";
    if (std::filesystem::exists(wordlist)) cmd += " -p '" + wordlist + "'";
    // Error messages join the word list in the pipe. They would land in the unknown set too, which
    // is why the exit status is checked before that set is used.
    cmd += " < '" + input.string() + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p) << "cannot run hunspell";
    std::set<std::string> unknown;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) {
        std::string w = buf;
        while (!w.empty() && std::isspace(static_cast<unsigned char>(w.back()))) w.pop_back();
        if (!w.empty()) unknown.insert(w);
    }
    // popen starts a shell and so can succeed even when hunspell is not installed; that failure
    // only shows here, as a non-zero status.
    const int status = pclose(p);
    // Comes before the ASSERT, which would return and leave the file behind.
    std::filesystem::remove(input);
    ASSERT_EQ(status, 0) << "hunspell failed (are hunspell and hunspell-en-gb installed?)";
    for (const Line& l : lines)
        for (const std::string& w : wordsOf(l.text))
            if (unknown.count(w)) ADD_FAILURE() << l.where << ": '" << w << "' is not spelled right";
}

TEST(CourseTexts, EverySentenceReadsAsOne) {
    for (const PageSource& p : coursePages()) {
        const std::string& s = p.sentence->text;
        const std::string where = p.lesson->file.string() + ":" + std::to_string(p.sentence->line);
        const int words = cb::wordCount(s);
        EXPECT_TRUE(words >= 3 && words <= 20) << where << ": " << words << " words";
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(s.front()))) << where << ": starts in lower case";
        EXPECT_NE(std::string(".?!").find(s.back()), std::string::npos) << where << ": does not end as a sentence";
        // A word written twice with nothing but a blank between ("the the").
        std::istringstream in(s);
        std::string prev, word;
        while (in >> word) {
            // The current word is compared without its closing punctuation, the previous one with
            // it. In "it is is." the second word is cut to "is" and matches; in "you, you" the
            // previous word is still "you," and does not. Both are lower-cased, so "The the" is
            // caught as well. A word of punctuation alone becomes empty and cannot match, as prev
            // must not be empty.
            std::string bare = word;
            while (!bare.empty() && std::ispunct(static_cast<unsigned char>(bare.back()))) bare.pop_back();
            for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            for (char& c : bare) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            EXPECT_FALSE(!prev.empty() && prev == bare) << where << ": '" << bare << "' twice in a row";
            prev = word;  // with its punctuation: "you, you" is fine
        }
    }
    for (const cb::Lesson& l : courseSources().lessons)
        EXPECT_TRUE(l.vocabulary.size() >= 10 && l.vocabulary.size() <= 16)
            << l.file << ": " << l.vocabulary.size() << " vocabulary entries";
}

}  // namespace
}  // namespace lp::test
