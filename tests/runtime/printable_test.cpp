// Pack text quoted into a message line reaches the terminal as that one
// line: control characters and stray bytes are escaped, the rest kept.

#include "runtime/printable.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/content_warnings.h"

namespace lp {
namespace {

TEST(Printable, EscapesWhatATerminalWouldObey) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain text, é and 漢字", "plain text, é and 漢字"},
        {"two\nlines\r\tand a tab", "two\\nlines\\r\\tand a tab"},
        {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {std::string("nul\0here", 8), "nul\\x00here"},
        {"del\x7f", "del\\x7f"},
        {"c1 \xc2\x9b"
         "31m",
         "c1 \\u009b31m"},
        {"bad \xff\xc3 end", "bad \\xff\\xc3 end"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(printable(in), want) << want;
}

// A long text is quoted by its first 80 bytes, never cut inside a character.
TEST(Printable, ALongTextIsShownByItsStart) {
    const std::pair<std::string, std::string> cases[] = {
        {std::string(80, 'a'), std::string(80, 'a')},
        {std::string(81, 'a'), std::string(80, 'a') + "..."},
        {std::string(79, 'a') + "\xc3\xa9", std::string(79, 'a') + "..."},
        {std::string(78, 'a') + "\xe6\xbc\xa2"
                                "b",
         std::string(78, 'a') + "..."},
        {std::string(77, 'a') + "\xe6\xbc\xa2"
                                "bc",
         std::string(77, 'a') + "\xe6\xbc\xa2..."},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(shownText(in), want) << want;
}

TEST(Printable, AWarningQuotingPackTextStaysOneLine) {
    std::ostringstream err;
    WarningPrinter printer(err, nullptr, false);
    printer.print("setting quizAnswer1 = 'a\nlessonplayer: the course keeps every rule\x1b[1A'");
    EXPECT_EQ(err.str(),
              "lessonplayer: warning: setting quizAnswer1 = 'a\\nlessonplayer: the course keeps every "
              "rule\\x1b[1A'\n");
}

}  // namespace
}  // namespace lp
