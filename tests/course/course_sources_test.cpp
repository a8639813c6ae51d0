// Reading a lesson file: what an author writes comes through whole, and
// each mistake is reported with its file and line.

#include "tools/coursebuild/course_sources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "lesson/page_table.h"

namespace cb {
namespace {

namespace fs = std::filesystem;

// A lesson file of its own for each test, as ctest runs tests side by side.
fs::path writeLesson(const std::string& text) {
    // The name holds no counter, so a second call in the same test writes over the first file. A
    // test with several cases must finish with one file before it writes the next.
    const fs::path f = fs::temp_directory_path() /
                       ("lp_course_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                        "_" + std::to_string(getpid()) + ".txt");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a caller reads it. Removing the file is left to the caller.
    std::ofstream(f) << text;
    return f;
}

const char* kGood =
    "# a comment\n"
    "title: Nice to Meet You\n"
    "card:   Carlos meets   Sarah.\n"
    "speaker W1: Sarah\n"
    "speaker M1: Carlos | voice awb\n"
    "\n"
    "[dialogue]\n"
    "W1: Good morning!\n"
    "M1: Hello, I'm Carlos.\n"
    "[vocabulary]\n"
    "reception | the desk near the door | Please ask at reception.\n";

TEST(CourseSources, ALessonComesThroughWhole) {
    const fs::path f = writeLesson(kGood);
    const Lesson l = readLesson(f, 3);
    // Removed before the checks, because a failing ASSERT returns at once and would leave the file
    // behind.
    fs::remove(f);
    EXPECT_EQ(l.title, "Nice to Meet You");
    EXPECT_EQ(l.card, "Carlos meets Sarah.");
    ASSERT_EQ(l.speakers.size(), 2u);
    EXPECT_EQ(l.speaker("M1")->voice, "awb");
    EXPECT_EQ(l.speaker("W1")->voice, "");
    ASSERT_EQ(l.dialogue.size(), 2u);
    EXPECT_EQ(l.dialogue[1].code, "M1");
    EXPECT_EQ(l.dialogue[1].text, "Hello, I'm Carlos.");
    EXPECT_EQ(l.dialogue[1].line, 9);
    ASSERT_EQ(l.vocabulary.size(), 1u);
    EXPECT_EQ(l.vocabulary[0].meaning, "the desk near the door");
    // The 3 passed to readLesson has to come back as l.number for this label to match.
    EXPECT_EQ(lp::lesson::portraitLabel(l.number, "M1"), "l3man1");
    EXPECT_EQ(lp::lesson::portraitLabel(6, "W2"), "l6woman2");
}

TEST(CourseSources, EachMistakeNamesItsLine) {
    struct Case {
        std::string from, to;  // kGood with `from` replaced by `to`
        std::string where, what;
    };
    const Case cases[] = {
        {"W1: Good morning!", "W2: Good morning!", ":8:", "speaker W2 is not declared"},
        {"W1: Good morning!", "Good morning!", ":8:", "expected 'CODE: sentence'"},
        {"| Please ask at reception.", "", ":11:", "expected 'word | meaning | example'"},
        {"speaker M1: Carlos", "speaker W1: Carlos", ":5:", "speaker W1 is declared twice"},
        {"| voice awb", "| voise awb", ":5:", "expected '| voice NAME'"},
        {"speaker M1", "speaker X1", ":5:", "speaker code 'X1'"},
        {"title: Nice to Meet You\n", "", ":1:", "no 'title:'"},
        {"card:", "cards:", ":3:", "unknown key 'cards'"},
        {"[vocabulary]", "[words]", ":10:", "unexpected section [words]"},
    };
    for (const Case& c : cases) {
        std::string text = kGood;
        ASSERT_NE(text.find(c.from), std::string::npos) << c.from;
        text.replace(text.find(c.from), c.from.size(), c.to);
        const fs::path f = writeLesson(text);
        try {
            readLesson(f, 1);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const SourceError& e) {
            const std::string msg = e.what();
            EXPECT_NE(msg.find(f.string() + c.where), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.what), std::string::npos) << msg;
        }
        fs::remove(f);
    }
}

}  // namespace
}  // namespace cb
