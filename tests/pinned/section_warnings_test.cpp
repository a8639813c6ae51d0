// The content warnings that the sections' own behaviour causes: each one a
// section lists is brought about here by its cause, on the bundled course,
// and no text is listed twice.

#include <functional>
#include <string>

#include "app/sections.h"
#include "tests/lesson/course_player.h"

namespace lp::test {
namespace {

struct Caused {
    const char* section;
    const char* warning;
    const char* cause;
    std::function<void(CoursePlayer&)> bringAbout;
};

TEST(SectionWarnings, EachListedWarningOccursByItsCauseAndBelongsToOneSection) {
    const Caused table[] = {
        {"shell", "no clip at txtcon", "the next-sentence button clicked on root frame 1, before the pages come",
         [](CoursePlayer& p) { p.click("nextb"); }},
    };
    int listed = 0;
    for (const Section& s : sections())
        for (const SectionWarning& w : s.expectedWarnings) {
            ++listed;
            EXPECT_EQ(expectedWarningOf(w.text), s.name) << "\"" << w.text << "\" is listed by another section first";
            EXPECT_FALSE(w.cause.empty()) << s.name << ": \"" << w.text << "\" gives no cause";
            bool shown = false;
            for (const Caused& c : table) shown = shown || (c.section == s.name && c.warning == w.text);
            EXPECT_TRUE(shown) << s.name << " lists \"" << w.text << "\", which no row here brings about";
        }
    EXPECT_EQ(listed, static_cast<int>(std::size(table))) << "a row here that no section lists";
    for (const Caused& c : table) {
        CoursePlayer p;
        c.bringAbout(p);
        EXPECT_NE(std::find(p.host.warnings.begin(), p.host.warnings.end(), c.warning), p.host.warnings.end())
            << c.section << ": \"" << c.warning << "\" does not occur when " << c.cause;
        EXPECT_EQ(expectedWarningOf(c.warning), c.section) << c.warning;
    }
}

}  // namespace
}  // namespace lp::test
