// The learner's keys on the bundled course: each key leaves the system as a
// click on its control does, does nothing while that control is not live,
// and Escape closes the panel that stands open.
#include <algorithm>
#include <string>
#include <utility>

#include "grammar/board_table.h"
#include "keys/key_table.h"
#include "keys/section.h"
#include "lesson/page_table.h"
#include "tests/lesson/course_player.h"

namespace lp::test {
namespace {

// What a learner could tell apart: where the clips stand, whether they play
// and show, and the outside effects so far.
std::string snapshot(CoursePlayer& p) {
    std::string s;
    for (const char* path : {"txtcon", "mysound", "mysound2", "mysound3", "timerr/delaytime", "persons", "lessontitel",
                             "aboutt", "voc", "quizehome", "Recordd", "grammar/grammer"}) {
        const Clip* c = p.stage.find(path);
        s += std::string(path) +
             (c ? ":" + std::to_string(c->currentFrame()) + (c->isPlaying() ? "p" : "s") + (c->visible() ? "v" : "h")
                : ":none") +
             " ";
    }
    for (const std::string& e : p.host.events) s += e + ";";
    return s;
}

bool press(CoursePlayer& p, const char* key) { return p.stage.keyDown(key); }

// Brings a player to a moment of the lesson.
enum class Moment { Sounding, Pausing, Halted, Page100 };

void reach(CoursePlayer& p, Moment m) {
    p.toMainScreen();
    p.ticks(10);
    if (m == Moment::Pausing) {
        ASSERT_GE(p.tickUntil([&] { return p.at("timerr/delaytime").isPlaying(); }, 2000), 0);
    }
    if (m == Moment::Halted) p.click("puseb");
    if (m == Moment::Page100) {
        p.at("txtcon").stopAt(100);
        p.ticks(10);
    }
}

struct KeyCase {
    const char* key;
    const char* control;  // the control whose click the key stands for
    Moment moment;
};

TEST(Keys, EachKeyLeavesTheStateItsClickLeaves) {
    const KeyCase cases[] = {
        {"space", "puseb", Moment::Sounding}, {"space", "puseb", Moment::Pausing},  {"space", "playb", Moment::Halted},
        {"left", "prevb", Moment::Page100},   {"right", "nextb", Moment::Sounding}, {"right", "nextb", Moment::Pausing},
        {"home", "stopb", Moment::Page100},   {"t", "s1a", Moment::Sounding},       {"r", "replayb", Moment::Sounding},
        {"r", "replayb", Moment::Pausing},    {"r", "replayb", Moment::Page100},    {"r", "replayb", Moment::Halted},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " for " + c.control + " at moment " +
                     std::to_string(static_cast<int>(c.moment)));
        CoursePlayer byKey, byClick;
        reach(byKey, c.moment);
        reach(byClick, c.moment);
        const std::string before = snapshot(byKey);
        press(byKey, c.key);
        byClick.click(c.control);
        EXPECT_EQ(snapshot(byKey), snapshot(byClick));
        EXPECT_NE(snapshot(byKey), before) << "the key did something";
        // And the lesson goes on alike from there.
        byKey.ticks(300);
        byClick.ticks(300);
        EXPECT_EQ(snapshot(byKey), snapshot(byClick)) << "300 ticks later";
    }
}

TEST(Keys, AKeyDoesNothingWhileItsControlIsNotLive) {
    // Before its wiring frame: the text control is wired on root frame 12.
    CoursePlayer early;
    ASSERT_GE(early.tickUntil([&] { return early.stage.root().currentFrame() == 5; }, 20), 0);
    ASSERT_FALSE(keys::isLive(early.stage.find("s1a")));
    press(early, "t");
    press(early, "r");  // live, but the pages are not there yet: nothing to say again
    early.toMainScreen();
    EXPECT_TRUE(early.at("txtcon").visible());
    EXPECT_TRUE(early.host.warnings.empty());

    // Hidden: the pointer could not reach it.
    const std::pair<const char*, const char*> hidden[] = {
        {"s1a", "t"}, {"replayb", "r"}, {"nextb", "right"}, {"stopb", "home"}};
    for (const auto& [control, key] : hidden) {
        SCOPED_TRACE(key);
        CoursePlayer p;
        reach(p, Moment::Sounding);
        p.at(control).setVisible(false);
        const std::string before = snapshot(p);
        press(p, key);
        EXPECT_EQ(snapshot(p), before);
    }

    // Space while the pause control is hidden: the lesson runs, so Space
    // means pause, which cannot be pressed; it does not play instead.
    CoursePlayer p;
    reach(p, Moment::Sounding);
    p.at("puseb").setVisible(false);
    press(p, "space");
    EXPECT_TRUE(p.at("mysound").isPlaying());
}

TEST(Keys, SpaceWaitsForTheSentencePages) {
    // Root frame 50 of the intro: no page is shown yet. The play control
    // answers a click there (mysound starts), but Space plays no lesson
    // the learner cannot see yet.
    CoursePlayer byKey, byClick;
    for (CoursePlayer* p : {&byKey, &byClick})
        ASSERT_GE(p->tickUntil([&] { return p->stage.root().currentFrame() == 50; }, 60), 0);
    ASSERT_FALSE(byKey.stage.find("txtcon"));
    press(byKey, "space");
    byClick.click("playb");
    EXPECT_FALSE(byKey.at("mysound").isPlaying());
    EXPECT_TRUE(byClick.at("mysound").isPlaying());
    // Once the pages are there it plays and pauses as before.
    byKey.toMainScreen();
    byKey.ticks(10);
    press(byKey, "space");
    EXPECT_FALSE(byKey.at("mysound").isPlaying());
    press(byKey, "space");
    EXPECT_TRUE(byKey.at("mysound").isPlaying());
}

TEST(Keys, OtherKeysAndBackChangeNothing) {
    CoursePlayer p;
    reach(p, Moment::Sounding);
    const std::string before = snapshot(p);
    for (const char* key : {"x", "escape", "enter", "up", "1"}) press(p, key);
    EXPECT_EQ(snapshot(p), before);
    EXPECT_TRUE(press(p, "back")) << "Back stays swallowed";
    EXPECT_EQ(snapshot(p), before);
}

TEST(Keys, F11TogglesFullScreenThroughThePlatform) {
    CoursePlayer p;
    p.ticks(1);
    press(p, "f11");
    press(p, "f11");
    EXPECT_EQ(std::count(p.host.events.begin(), p.host.events.end(), "toggleFullScreen"), 2);
}

// What the lesson holds: its page and text, its tracks, its pause and its
// speed.
std::string lessonState(CoursePlayer& p) {
    std::string s;
    for (const char* path : {"txtcon", "mysound", "mysound2", "mysound3", "timerr/delaytime"}) {
        const Clip& c = p.at(path);
        s += std::string(path) + ":" + std::to_string(c.currentFrame()) + (c.isPlaying() ? "p" : "s") +
             (c.visible() ? "v " : "h ");
    }
    return s + "speed:" + std::to_string(p.stage.playingSpeed());
}

TEST(Keys, OverTheGrammarSectionNoKeyReachesTheLesson) {
    for (Moment m : {Moment::Sounding, Moment::Halted}) {
        SCOPED_TRACE(static_cast<int>(m));
        CoursePlayer p;
        reach(p, m);
        p.click("a1");
        ASSERT_GE(p.tickUntil([&] { return keys::isLive(p.stage.find(grammar::paths::exitg)); }, 400), 0);
        p.ticks(2);
        const std::string before = lessonState(p);
        for (const keys::KeyBinding& k : keys::kKeys) {
            if (k.action == keys::KeyAction::CloseOpenPanel) continue;  // it closes the section, by design
            press(p, k.key);
            EXPECT_EQ(lessonState(p), before) << k.key;
        }
    }
}

TEST(Keys, SpacePausesAndPlaysBesideAPanelThatLeavesTheBarUncovered) {
    CoursePlayer p;
    reach(p, Moment::Sounding);
    p.click("about");
    ASSERT_GE(p.tickUntil([&] { return p.at("aboutt").currentFrame() == 17; }, 100), 0);
    press(p, "space");
    EXPECT_FALSE(p.at("mysound").isPlaying()) << "paused";
    press(p, "space");
    EXPECT_TRUE(p.at("mysound").isPlaying()) << "played again";
    EXPECT_EQ(p.at("aboutt").currentFrame(), 17) << "the panel stays open";
}

// Escape against the close control's click, on each panel standing open.
struct PanelCase {
    const char* opener;
    const char* panel;
    const char* closeControl;
    int openFrame;  // 0: the grammar section, open once its exit is live
};

TEST(Keys, EscapeClosesThePanelThatStandsOpenAsItsCloseControlDoes) {
    const PanelCase cases[] = {
        {"about", "aboutt", "aboutt/exitt3", 17},
        {"vocabulary", "voc", "voc/exitt", 15},
        {"quizee", "quizehome", "quizehome/exitt3", 15},
        {"record", "Recordd", "Recordd/exitt2", 18},
        {"a1", "grammar/grammer", grammar::paths::exitg, 0},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.panel);
        CoursePlayer byKey, byClick;
        for (CoursePlayer* p : {&byKey, &byClick}) {
            reach(*p, Moment::Sounding);
            p->click(c.opener);
            if (c.openFrame)
                ASSERT_GE(p->tickUntil([&] { return p->at(c.panel).currentFrame() == c.openFrame; }, 400), 0);
            else
                ASSERT_GE(p->tickUntil([&] { return keys::isLive(p->stage.find(c.closeControl)); }, 400), 0);
            p->ticks(2);
        }
        press(byKey, "escape");
        byClick.click(c.closeControl);
        EXPECT_EQ(snapshot(byKey), snapshot(byClick));
        byKey.ticks(100);
        byClick.ticks(100);
        EXPECT_EQ(snapshot(byKey), snapshot(byClick));
        EXPECT_FALSE(byKey.at(c.panel).isPlaying()) << "closed and at rest";
        EXPECT_NE(byKey.at(c.panel).currentFrame(), c.openFrame ? c.openFrame : grammar::kBoardOpen);
    }
}

TEST(Keys, EscapeLeavesAPanelThatIsOpeningOrClosing) {
    CoursePlayer p;
    reach(p, Moment::Sounding);
    p.click("about");
    ASSERT_GE(p.tickUntil([&] { return p.at("aboutt").currentFrame() == 17; }, 100), 0);
    p.click("aboutt/exitt3");
    p.ticks(2);  // closing: a click on exitt3 now would open it again
    press(p, "escape");
    EXPECT_TRUE(p.at("aboutt").isPlaying());
    EXPECT_GT(p.at("aboutt").currentFrame(), 17);
    p.click("about");
    p.ticks(3);  // opening
    const int frame = p.at("aboutt").currentFrame();
    press(p, "escape");
    EXPECT_EQ(p.at("aboutt").currentFrame(), frame);
    EXPECT_TRUE(p.at("aboutt").isPlaying());
}

TEST(Keys, EscapeClosesOnlyTheTopmostOfTwoOpenPanels) {
    CoursePlayer p;
    reach(p, Moment::Sounding);
    p.click("about");
    p.click("quizee");
    ASSERT_GE(
        p.tickUntil([&] { return p.at("quizehome").currentFrame() == 15 && p.at("aboutt").currentFrame() == 17; }, 100),
        0);
    press(p, "escape");
    p.ticks(1);
    EXPECT_TRUE(p.at("quizehome").isPlaying()) << "the quiz, drawn above the about panel, closes";
    EXPECT_EQ(p.at("aboutt").currentFrame(), 17);
    EXPECT_FALSE(p.at("aboutt").isPlaying());
}

// The replay control: the page's sentence from its label again, and the
// pause cancelled, whichever moment it comes at.
TEST(Replay, SaysThePagesSentenceAgainFromItsLabel) {
    for (Moment m : {Moment::Sounding, Moment::Pausing, Moment::Page100}) {
        SCOPED_TRACE(static_cast<int>(m));
        CoursePlayer p;
        reach(p, m);
        const int page = p.at("txtcon").currentFrame();
        const std::string track = lesson::trackOf(page);
        const int label = p.labelFrame(track, lesson::sentenceLabel(page));
        p.click("replayb");
        EXPECT_EQ(p.at(track).currentFrame(), label);
        EXPECT_TRUE(p.at(track).isPlaying());
        EXPECT_EQ(p.at("timerr/delaytime").currentFrame(), 1) << "the pause is cancelled";
        EXPECT_FALSE(p.at("timerr/delaytime").isPlaying());
        // The whole sentence sounds, then its pause, then the next page.
        const int cue = p.cueAfter(track, label);
        EXPECT_EQ(p.tickUntil([&] { return !p.at(track).isPlaying(); }, 2000), cue - label);
        EXPECT_EQ(p.at("txtcon").currentFrame(), page) << "the page holds while the sentence sounds";
        EXPECT_GE(p.tickUntil([&] { return p.at("txtcon").currentFrame() == page + 1; }, 500), 0);
    }
}

}  // namespace
}  // namespace lp::test
