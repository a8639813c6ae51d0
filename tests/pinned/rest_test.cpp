// Every clip that should come to rest does: once a section has been opened
// and left alone, nothing inside it keeps playing, and it stands on the
// frame its table gives.

#include <string>
#include <vector>

#include "tests/lesson/course_player.h"

namespace lp::test {
namespace {

void playingUnder(const Clip& c, std::vector<std::string>& out) {
    if (c.isPlaying()) out.push_back(c.path() + " on frame " + std::to_string(c.currentFrame()));
    for (const auto& kid : c.children()) playingUnder(*kid, out);
}

TEST(ComeToRest, EachOpenedSectionStandsStillOnItsOpenFrame) {
    struct Case {
        const char* opener;
        const char* clip;
        int restsOn;
    } cases[] = {
        {"a1", "grammar/grammer", 365}, {"quizee", "quizehome", 15}, {"record", "Recordd", 18},
        {"about", "aboutt", 17},        {"vocabulary", "voc", 15},
    };
    for (const Case& c : cases) {
        CoursePlayer p;
        p.toMainScreen();
        p.click(c.opener);
        p.ticks(1000);
        std::vector<std::string> playing;
        playingUnder(p.at(c.clip), playing);
        EXPECT_TRUE(playing.empty()) << c.clip << " left alone keeps playing: " << playing.front();
        EXPECT_EQ(p.at(c.clip).currentFrame(), c.restsOn) << c.clip << " stands open on frame " << c.restsOn;
    }
}

}  // namespace
}  // namespace lp::test
