// The lesson menu marks the current lesson: the lesson title, which follows
// the lesson, draws a frame just around that lesson's button, under it.
#include <gtest/gtest.h>

#include <string>

#include "../lesson/course_player.h"
#include "../shell/stage_geometry.h"
#include "lesson/paths.h"

namespace lp {
namespace {

TEST(LessonMenu, TheCurrentLessonsButtonIsFramed) {
    test::CoursePlayer p;
    p.toMainScreen();
    Clip& title = p.at(lesson::paths::lessontitel);
    for (int k : {1, 4, 10, 2}) {
        const std::string button = lesson::paths::lessonButton(k);
        p.click(button);
        ASSERT_EQ(title.currentFrame(), k);
        // The button's face and the title's mark, on the stage.
        const Point b = test::stageOrigin(p.at(button));
        const RectGraphic* face = nullptr;
        for (const Item& it : p.at(button).def().items)
            if (activeOn(it, 1) && !face) face = std::get_if<RectGraphic>(&it.graphic);
        ASSERT_TRUE(face);
        const RectGraphic* mark = nullptr;
        Point m{};
        const Point t = test::stageOrigin(title);
        for (const Item& it : title.def().items)
            if (activeOn(it, k))
                if (const auto* r = std::get_if<RectGraphic>(&it.graphic)) {
                    mark = r;
                    Keyframe kf = placementAt(it, k);
                    m = {t.x + kf.x, t.y + kf.y};
                }
        ASSERT_TRUE(mark) << "lesson " << k << " has no mark";
        const double left = b.x - m.x, top = b.y - m.y;
        const double right = m.x + mark->width - (b.x + face->width);
        const double bottom = m.y + mark->height - (b.y + face->height);
        for (double edge : {left, top, right, bottom}) {
            EXPECT_GE(edge, 3) << "lesson " << k << ": the mark does not show around the button";
            EXPECT_LE(edge, 8) << "lesson " << k << ": the mark stands off the button";
        }
    }
}

}  // namespace
}  // namespace lp
