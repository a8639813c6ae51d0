// The intro of the bundled course: whatever takes the pointer is fully drawn
// on every frame it is there, and the lesson menu comes with the sentence
// pages, never before them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../lesson/course_player.h"
#include "../shell/stage_geometry.h"
#include "lesson/paths.h"

namespace lp {
namespace {

using test::drawnAlpha;
using test::stageOrigin;

// Every control that the pointer can reach: shown, taking the pointer, and
// not parked off the stage (as a closed panel's controls are).
void reachableControls(const Clip& c, std::vector<const Clip*>& out) {
    if (!c.visible() || !c.takesPointer() || (c.placement() && !c.placement()->pointer)) return;
    const Point o = stageOrigin(c);
    if (o.x < -1000 || o.y < -1000 || o.x > 3000 || o.y > 2000) return;
    if (c.isControl()) out.push_back(&c);
    for (const auto& kid : c.children()) reachableControls(*kid, out);
}

TEST(Intro, EveryReachableControlIsFullyDrawnOnEveryFrame) {
    test::CoursePlayer p;
    Clip& root = p.stage.root();
    int checked = 0;
    while (true) {
        const int frame = root.currentFrame();
        std::vector<const Clip*> controls;
        reachableControls(root, controls);
        for (const Clip* c : controls) {
            ++checked;
            // A control drawn faintly (or not at all) would take a click the
            // learner cannot see.
            EXPECT_DOUBLE_EQ(drawnAlpha(*c), 1.0) << c->path() << " on root frame " << frame;
        }
        if (frame == shell::kMainScreen) break;
        p.stage.tick();
        ASSERT_LE(p.stage.root().currentFrame(), shell::kMainScreen);
    }
    EXPECT_GT(checked, 1000);  // the walk met the controls of the bar
}

TEST(Intro, WiredControlsAreThereFromTheirWiringFrame) {
    // The late-wired controls of the top bar and the text toggle appear on the
    // frame that wires them: before it they are not on the screen at all.
    struct Case {
        const char* path;
        int frame;
    } cases[] = {{"quizee", 4}, {"s1a", 12}, {"vocabulary", 37}, {"record", 43}};
    test::CoursePlayer p;
    for (const Case& c : cases) {
        p.tickUntil([&] { return p.stage.root().currentFrame() == c.frame - 1; }, 300);
        EXPECT_FALSE(p.stage.root().find(c.path)) << c.path << " before frame " << c.frame;
        p.ticks(1);
        ASSERT_TRUE(p.at(c.path).exists()) << c.path;
        EXPECT_DOUBLE_EQ(drawnAlpha(p.at(c.path)), 1.0) << c.path;
    }
}

TEST(Intro, TheLessonMenuComesNoEarlierThanTheSentencePages) {
    test::CoursePlayer p;
    Clip& root = p.stage.root();
    while (true) {
        for (int n = 1; n <= 10; ++n) {
            const std::string button = lesson::paths::lessonButton(n);
            if (root.find(button)) {
                EXPECT_TRUE(root.find(lesson::paths::txtcon)) << button << " on root frame " << root.currentFrame();
            }
        }
        if (root.currentFrame() == shell::kMainScreen) break;
        p.stage.tick();
    }
    EXPECT_TRUE(root.find(lesson::paths::lessonButton(1)));
}

TEST(Intro, ThePortraitShowsTheFirstSpeakerThroughout) {
    // The portrait fades in on the speaker of the first sentence, so that it
    // does not change face when that sentence starts.
    test::CoursePlayer p;
    Clip& root = p.stage.root();
    for (; root.currentFrame() < shell::kMainScreen; p.stage.tick())
        if (root.find(lesson::paths::persons)) {
            ASSERT_EQ(p.at(lesson::paths::persons).currentLabel(), "l1woman1") << "root frame " << root.currentFrame();
        }
    EXPECT_EQ(p.at(lesson::paths::persons).currentLabel(), "l1woman1");
}

}  // namespace
}  // namespace lp
