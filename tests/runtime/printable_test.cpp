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
