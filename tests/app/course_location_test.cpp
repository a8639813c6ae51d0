// Where the player finds its bundled pack: beside itself in the build tree,
// under share/lessonplayer/ when installed.
#include "app/course_location.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

void makePack(const fs::path& dir) {
    fs::create_directories(dir);
    std::ofstream(dir / "pack.json") << "{}";
}

}  // namespace

TEST(CourseLocation, BuildTreeInstalledLayoutAndNeither) {
    lp::test::TempDir tmp("lp-location");
    fs::path root = tmp.path();

    // Installed: <prefix>/bin/lessonplayer and <prefix>/share/lessonplayer/course-pack.
    makePack(root / "usr/share/lessonplayer/course-pack");
    fs::create_directories(root / "usr/bin");
    EXPECT_EQ(lp::bundledCoursePack(root / "usr/bin"), root / "usr/share/lessonplayer/course-pack");

    // The build tree's pack beside the executable comes first.
    makePack(root / "usr/bin/course-pack");
    EXPECT_EQ(lp::bundledCoursePack(root / "usr/bin"), root / "usr/bin/course-pack");

    // A folder without pack.json is no pack; nothing found is nothing, not a guess.
    fs::create_directories(root / "opt/bin/course-pack");
    EXPECT_EQ(lp::bundledCoursePack(root / "opt/bin"), std::nullopt);
    EXPECT_EQ(lp::installedCoursePack(root / "opt/bin"), root / "opt/share/lessonplayer/course-pack");
}
