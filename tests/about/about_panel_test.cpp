// The about panel and the outside links on the bundled course: the panel's
// states and the clicks that move it between them, the lesson going on
// behind it, and the links' addresses and wiring frames.
#include <functional>
#include <memory>

#include "lesson/page_table.h"
#include "shell/about_table.h"
#include "tests/lesson/course_player.h"

namespace lp::test {
namespace {

namespace about = shell::about;
constexpr int kOpening = about::kOpen - about::kOpenFrom;    // ticks from the opener's click to the open frame
constexpr int kClosing = about::kFrames - about::kOpen + 1;  // ticks from the close click back to rest

Clip& panel(CoursePlayer& p) { return p.at(about::paths::aboutt); }
// Ticks until the panel stands still; returns the ticks taken.
int settle(CoursePlayer& p) {
    return p.tickUntil([&] { return !panel(p).isPlaying(); }, 200);
}
void expectNoWarnings(const CoursePlayer& p) { EXPECT_TRUE(p.host.warnings.empty()) << p.host.warnings.front(); }

TEST(About, OpensToItsOpenFrameWiresItsCloseControlAndClosesBackToRest) {
    CoursePlayer p;
    p.toMainScreen();
    EXPECT_EQ(panel(p).currentFrame(), about::kRest);
    EXPECT_FALSE(panel(p).isPlaying());
    p.click(about::paths::about);
    EXPECT_EQ(panel(p).currentFrame(), about::kOpenFrom);
    EXPECT_EQ(settle(p), kOpening);
    EXPECT_EQ(panel(p).currentFrame(), about::kOpen);

    Clip& close = p.at(about::paths::exitt3);
    EXPECT_TRUE(close.handCursor());
    p.stage.rollOver(close);
    EXPECT_TRUE(close.isPlaying()) << "roll over plays the hover look";
    p.ticks(20);
    p.stage.mouseOut(close);
    EXPECT_TRUE(close.isPlaying()) << "mouse out plays it on";

    p.click(about::paths::exitt3);
    EXPECT_EQ(panel(p).currentFrame(), about::kOpen) << "the close click plays on from the open frame";
    EXPECT_EQ(settle(p), kClosing);
    EXPECT_EQ(panel(p).currentFrame(), about::kRest);
    expectNoWarnings(p);
}

// Every click in every state where the panel moves: where it stands right
// after the click, and where it comes to rest. Each case starts on the main
// screen with the panel opened and closed once, so its close control is wired.
TEST(About, EachClickInEachStateLeadsWhereThePanelsStateTableSays) {
    struct Case {
        const char* state;
        std::function<void(CoursePlayer&)> into;
        const char* control;
        int frameAfterClick;
        int restsOn;
        int closesWithOneMoreClick;  // 0: the case ends where it rests
    };
    auto opening = [](CoursePlayer& p) {
        p.click(about::paths::about);
        p.ticks(5);
    };
    auto open = [](CoursePlayer& p) {
        p.click(about::paths::about);
        settle(p);
    };
    auto closing = [open](CoursePlayer& p) {
        open(p);
        p.click(about::paths::exitt3);
        p.ticks(4);
    };
    const Case cases[] = {
        {"opening", opening, about::paths::about, about::kOpenFrom, about::kOpen, 0},
        {"opening", opening, about::paths::exitt3, about::kOpen, about::kOpen, 0},
        {"open", open, about::paths::about, about::kOpenFrom, about::kOpen, 0},
        {"closing", closing, about::paths::exitt3, about::kOpen, about::kOpen, about::kRest},
        {"closing", closing, about::paths::about, about::kOpenFrom, about::kOpen, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " while " + c.state);
        auto p = std::make_unique<CoursePlayer>();
        p->toMainScreen();
        p->click(about::paths::about);
        settle(*p);
        p->click(about::paths::exitt3);
        ASSERT_EQ(settle(*p), kClosing);
        c.into(*p);
        ASSERT_TRUE(c.state == std::string("open") || panel(*p).isPlaying());
        p->click(c.control);
        EXPECT_EQ(panel(*p).currentFrame(), c.frameAfterClick);
        settle(*p);
        EXPECT_EQ(panel(*p).currentFrame(), c.restsOn);
        if (c.closesWithOneMoreClick) {
            p->click(about::paths::exitt3);
            EXPECT_EQ(settle(*p), kClosing);
            EXPECT_EQ(panel(*p).currentFrame(), c.closesWithOneMoreClick);
        }
        expectNoWarnings(*p);
    }
}

TEST(About, TheLessonGoesOnBehindThePanelAndTheLinks) {
    CoursePlayer p;
    p.toMainScreen();
    p.ticks(3);
    Clip& track = p.at(lesson::trackOf(1));
    ASSERT_TRUE(track.isPlaying()) << "page 1 speaks";
    const int frame = track.currentFrame();
    for (const char* control : {about::paths::about, about::paths::facebook, about::paths::website}) p.click(control);
    EXPECT_TRUE(track.isPlaying()) << "the sentence keeps sounding";
    EXPECT_EQ(track.currentFrame(), frame);
    // The sentence ends, the pause runs out, and the next page comes while
    // the panel stands open.
    ASSERT_GE(p.tickUntil([&] { return p.at("timerr/delaytime").isPlaying(); }, 2000), 0);
    p.click(about::paths::about);
    EXPECT_TRUE(p.at("timerr/delaytime").isPlaying()) << "the pause is not reset";
    ASSERT_GE(p.tickUntil([&] { return p.at("txtcon").currentFrame() == 2; }, 2000), 0);
    EXPECT_EQ(panel(p).currentFrame(), about::kOpen);
    expectNoWarnings(p);
}

std::vector<std::string> urlsOpened(const CoursePlayer& p) {
    std::vector<std::string> out;
    for (const std::string& e : p.host.events)
        if (e.rfind("openUrl ", 0) == 0) out.push_back(e);
    return out;
}

TEST(About, TheLinksOpenThePacksAddressesInANewWindowFromTheirWiringFrames) {
    CoursePlayer p;  // on root frame 1
    const auto& settings = p.stage.pack().settings;
    const std::string social = "openUrl " + settings.at("socialUrl") + " _blank";
    const std::string website = "openUrl " + settings.at("websiteUrl") + " _blank";
    p.click(about::paths::facebook);
    p.click(about::paths::website);
    EXPECT_EQ(urlsOpened(p), std::vector<std::string>{social}) << "website waits for the main screen";
    p.click(about::paths::about);
    EXPECT_EQ(panel(p).currentFrame(), about::kOpenFrom) << "about works from frame 1";

    ASSERT_GE(p.tickUntil([&] { return p.stage.root().currentFrame() == shell::kMainScreen - 1; }, 400), 0);
    p.click(about::paths::website);
    EXPECT_EQ(urlsOpened(p).size(), 1u) << "nor on the frame before it";
    p.ticks(1);
    p.click(about::paths::website);
    p.click(about::paths::facebook);
    EXPECT_EQ(urlsOpened(p), (std::vector<std::string>{social, website, social}));
    expectNoWarnings(p);
}

TEST(About, ALinkWithoutItsAddressOpensNothingAndSaysSo) {
    PackDef pack = bundledPack();
    pack.settings.erase("socialUrl");
    CoursePlayer p(pack);
    p.host.allowed = {"facebook opens nothing: the pack has no setting socialUrl"};
    p.click(about::paths::facebook);
    EXPECT_TRUE(urlsOpened(p).empty());
    ASSERT_EQ(p.host.warnings.size(), 1u);
    EXPECT_EQ(p.host.warnings[0], "facebook opens nothing: the pack has no setting socialUrl");
}

}  // namespace
}  // namespace lp::test
