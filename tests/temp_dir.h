#pragma once
// A folder of its own under the system's temporary folder, removed with
// everything in it when the object goes. For tests and benchmarks.

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace lp::test {

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "lp-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder from " + pattern);
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace lp::test
