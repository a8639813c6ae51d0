#pragma once
// A scratch copy of the small fixture pack, with the bundled course's art
// beside it, for the fuzz targets to write their inputs into. Made once per
// process and removed at exit.

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace lp::fuzz {

class ScratchPack {
public:
    ScratchPack() {
        namespace fs = std::filesystem;
        std::string tmpl = (fs::temp_directory_path() / "lp-fuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        dir_ = tmpl;
        fs::copy(fs::path(LP_FIXTURES) / "mini", dir_, fs::copy_options::recursive);
        fs::copy(fs::path(LP_SOURCE_DIR) / "course" / "art", dir_ / "art", fs::copy_options::recursive);
    }
    ~ScratchPack() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ScratchPack(const ScratchPack&) = delete;
    ScratchPack& operator=(const ScratchPack&) = delete;

    const std::filesystem::path& dir() const { return dir_; }

    void write(const std::string& file, std::string_view bytes) const {
        std::ofstream(dir_ / file, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
    }

    // A fuzz input as a pack: the manifest, then, after a NUL byte, more.json
    // (a file the manifest may include).
    void writePack(std::string_view in) const {
        std::size_t nul = in.find('\0');
        write("pack.json", in.substr(0, nul));
        write("more.json", nul == std::string_view::npos ? std::string_view() : in.substr(nul + 1));
    }

private:
    std::filesystem::path dir_;
};

}  // namespace lp::fuzz
