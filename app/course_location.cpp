/*
 * Builds the candidate folders by path arithmetic alone, and touches the disk only to test each
 * one for its pack.json.
 */
#include "app/course_location.h"

namespace lp {

std::filesystem::path besideCoursePack(const std::filesystem::path& exeDir) { return exeDir / "course-pack"; }

std::filesystem::path installedCoursePack(const std::filesystem::path& exeDir) {
    return (exeDir / ".." / "share" / "lessonplayer" / "course-pack").lexically_normal();
}

std::optional<std::filesystem::path> bundledCoursePack(const std::filesystem::path& exeDir) {
    for (const auto& dir : {besideCoursePack(exeDir), installedCoursePack(exeDir)}) {
        // With an error_code the test doesn't throw: a folder that can't be examined counts as
        // holding no pack.
        std::error_code ec;
        if (std::filesystem::is_regular_file(dir / "pack.json", ec)) return dir;
    }
    return std::nullopt;
}

}  // namespace lp
