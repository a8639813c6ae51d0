// The players' warning lines: a fault of the content reads
// "lessonplayer: warning:", one a section's behaviour causes by design
// names that section; the windowed player prints each distinct warning once.

#include "platform/content_warnings.h"

#include <gtest/gtest.h>

#include <sstream>

namespace lp {
namespace {

TEST(ContentWarnings, ExpectedOnesReadApartAndOnceMeansOnceEach) {
    const ExpectedWarning byDesign = [](std::string_view w) {
        return w == "no clip at gone" ? std::string_view("shell") : std::string_view{};
    };
    struct Case {
        bool once;
        ExpectedWarning expected;
        const char* out;
    } const cases[] = {
        {false, byDesign,
         "lessonplayer: warning: no clip at a2\n"
         "lessonplayer: expected warning (shell): no clip at gone\n"
         "lessonplayer: warning: no clip at a2\n"},
        {true, byDesign,
         "lessonplayer: warning: no clip at a2\n"
         "lessonplayer: expected warning (shell): no clip at gone\n"},
        {true,
         {},
         "lessonplayer: warning: no clip at a2\n"
         "lessonplayer: warning: no clip at gone\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream err;
        WarningPrinter printer(err, c.expected, c.once);
        for (const char* w : {"no clip at a2", "no clip at gone", "no clip at a2"}) printer.print(w);
        EXPECT_EQ(err.str(), c.out) << "once: " << c.once;
    }
}

}  // namespace
}  // namespace lp
