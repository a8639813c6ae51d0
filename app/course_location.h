#pragma once
#include <filesystem>
#include <optional>

namespace lp {

// The bundled course pack, found from the executable's own folder: beside it
// in the build tree (course-pack/), else where an install puts it
// (bin/../share/lessonplayer/course-pack). Nothing when neither holds a pack.
std::optional<std::filesystem::path> bundledCoursePack(const std::filesystem::path& exeDir);

// The two places bundledCoursePack looks, in its order.
std::filesystem::path besideCoursePack(const std::filesystem::path& exeDir);
std::filesystem::path installedCoursePack(const std::filesystem::path& exeDir);

}  // namespace lp
