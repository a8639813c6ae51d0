// Reading the about page's text: the sections land in their columns with
// the course's title and level filled in, and each mistake is reported
// with its file and line.

#include "tools/coursebuild/about_page.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/temp_dir.h"

namespace cb {
namespace {

// Runs readAboutPage on real files: read() writes a test's text to about.txt in a temporary
// directory and parses it against one fixed course. The tests then check either the returned page
// or the SourceError thrown. The title and level set here are the values the placeholders are
// expected to turn into.
struct AboutText : ::testing::Test {
    AboutPage read(const std::string& text) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is parsed. Opening it also truncates, so one test can call read()
        // repeatedly.
        std::ofstream(dir.file("about.txt")) << text;
        return readAboutPage(dir.file("about.txt"), course);
    }
    lp::test::TempDir dir{"lp-about"};
    Course course = [] {
        Course c;
        c.title = "Everyday English";
        c.level = "Level 2 (A2)";
        return c;
    }();
};

TEST_F(AboutText, SectionsGoInTheirColumnsWithTheCoursesWordsFilledIn) {
    const AboutPage page = read(
        "# a comment\n"
        "title: About {{courseTitle}}\n"
        "subtitle: {{courseLevel}}\n"
        "[The course]\n"
        "{{courseTitle}} has ten lessons.\n"
        "\n"
        "[column]\n"
        "[How to use it]\n"
        "- Choose a lesson.\n"
        "Then listen.\n");
    EXPECT_EQ(page.title, "About Everyday English");
    EXPECT_EQ(page.subtitle, "Level 2 (A2)");
    ASSERT_EQ(page.columns[0].size(), 1u);
    EXPECT_EQ(page.columns[0][0].heading, "The course");
    // One block: the blank line after the sentence adds none.
    ASSERT_EQ(page.columns[0][0].blocks.size(), 1u);
    EXPECT_EQ(page.columns[0][0].blocks[0].text, "Everyday English has ten lessons.");
    ASSERT_EQ(page.columns[1].size(), 1u);
    const auto& blocks = page.columns[1][0].blocks;
    // The "- " is stripped and marks an item; the undashed line below it becomes its own block,
    // not a continuation.
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_TRUE(blocks[0].item);
    EXPECT_EQ(blocks[0].text, "Choose a lesson.");
    EXPECT_FALSE(blocks[1].item);
}

TEST_F(AboutText, EachMistakeNamesItsLine) {
    struct Case {
        const char* text;
        // Only the end is compared, because the temporary directory's path varies.
        const char* message;  // the end of the error
    };
    const Case cases[] = {
        {"title: About\nText first.\n", "about.txt:2: text before the first [Heading]: 'Text first.'"},
        {"title: About\n[A]\nBy {{publisher}}.\n",
         "about.txt:3: unknown placeholder in 'By {{publisher}}.' (known: {{courseTitle}}, {{courseLevel}}, {{keys}})"},
        {"title: About\n[A]\nx\n[column]\n[B]\n[column]\n",
         "about.txt:6: the page has two columns; [column] starts the second one, once"},
        {"title: About\n[A\n", "about.txt:2: a heading is written [Heading]"},
        {"[A]\nx\n", "about.txt: 'title:' is missing"},
        {"title: About\n", "about.txt: the page has no [Heading] and text"},
    };
    for (const Case& c : cases) {
        try {
            read(c.text);
            ADD_FAILURE() << "no error for:\n" << c.text;
        } catch (const SourceError& e) {
            const std::string what = e.what();
            EXPECT_TRUE(what.ends_with(c.message)) << what;
        }
    }
}

TEST_F(AboutText, AMissingFileSaysWhatItHolds) {
    // Calls readAboutPage directly, since read() would create the file.
    EXPECT_THROW(readAboutPage(dir.file("none.txt"), course), SourceError);
}

}  // namespace
}  // namespace cb
