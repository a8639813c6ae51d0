// The intro of the bundled course: whatever takes the pointer is fully drawn
// on every frame it is there, whatever shows the hand cursor does something
// when clicked, and the lesson menu comes with the sentence pages, never
// before them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../lesson/course_player.h"
#include "../shell/stage_geometry.h"
#include "lesson/paths.h"
#include "runtime/hit_test.h"
#include "runtime/tween.h"

namespace lp {
namespace {

using test::related;

using test::drawnAlpha;
using test::stageOrigin;

// The middle of what a control draws first (its button look's, or its face
// button's), on the stage.
std::optional<Point> middleOf(const Clip& c) {
    const Clip* k = &c;
    if (k->def().kind == SymbolKind::Clip)
        for (const auto& kid : c.children())
            if (kid->def().kind == SymbolKind::Button) k = kid.get();
    const std::vector<Item>& items = k->def().kind == SymbolKind::Button ? k->def().looks.up : k->def().items;
    if (items.empty() || items[0].isChild()) return std::nullopt;
    double w = 0, h = 0;
    if (const auto* i = std::get_if<ImageGraphic>(&items[0].graphic)) w = i->width, h = i->height;
    if (const auto* r = std::get_if<RectGraphic>(&items[0].graphic)) w = r->width, h = r->height;
    const Keyframe kf = placementAt(items[0], 1);
    const Point o = stageOrigin(*k);
    return Point{o.x + kf.x + w / 2, o.y + kf.y + h / 2};
}

// Every control that the pointer can reach: shown, taking the pointer, not
// parked off the stage (as a closed panel's controls are), and not covered
// where it is drawn by something that takes the pointer first.
void reachableControls(const Stage& stage, const Clip& c, std::vector<const Clip*>& out) {
    if (!c.visible() || !c.takesPointer() || (c.placement() && !c.placement()->pointer)) return;
    const Point o = stageOrigin(c);
    if (o.x < -1000 || o.y < -1000 || o.x > 3000 || o.y > 2000) return;
    if (c.isControl()) {
        const std::optional<Point> m = middleOf(c);
        if (!m || related(hitTest(stage, *m).control, &c)) out.push_back(&c);
    }
    for (const auto& kid : c.children()) reachableControls(stage, *kid, out);
}
void reachableControls(const Clip& root, std::vector<const Clip*>& out) { reachableControls(root.stage(), root, out); }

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

// The hand cursor over c (a button, or a hand cursor on c or round it), as
// the pointer shows it.
bool showsHand(const Clip& c) {
    for (const Clip* k = &c; k; k = k->parent())
        if (k->def().kind == SymbolKind::Button || k->handCursor()) return true;
    return c.def().kind == SymbolKind::Slider;
}

// Whether a click on c, or a drag of it, reaches a handler: a click goes to
// the control and every clip that holds it.
bool live(const Clip& c) {
    if (c.hasHandlers(Event::ThumbDrag)) return true;
    for (const Clip* k = &c; k; k = k->parent())
        if (k->hasHandlers(Event::Click)) return true;
    return false;
}

TEST(Intro, WhatShowsTheHandCursorAnswersAClickOnEveryFrame) {
    test::CoursePlayer p;
    Clip& root = p.stage.root();
    int checked = 0;
    while (true) {
        std::vector<const Clip*> controls;
        reachableControls(root, controls);
        for (const Clip* c : controls)
            if (showsHand(*c)) {
                ++checked;
                EXPECT_TRUE(live(*c)) << c->path() << " shows the hand cursor on root frame " << root.currentFrame()
                                      << " but a click does nothing";
            }
        if (root.currentFrame() == shell::kMainScreen) break;
        p.stage.tick();
    }
    EXPECT_GT(checked, 1000);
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
