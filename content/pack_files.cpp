#include "content/pack_files.h"

#include <fstream>
#include <sstream>

#include "platform/audio/sound_file.h"
#include "platform/render/font_file.h"
#include "platform/render/picture_file.h"

namespace lp::content {

namespace fs = std::filesystem;

namespace {

constexpr int kSoundRate = 44100;

// Why a sound file cannot be played in the pack; empty when it can.
std::string soundFault(const fs::path& full) {
    std::string why;
    auto sound = audio::SoundFile::open(full.string(), why);
    if (!sound) return "does not open as a sound (" + why + ")";
    if (sound->rate() != kSoundRate)
        return "has a rate of " + std::to_string(sound->rate()) + " Hz; the pack's sounds must be 44100 Hz";
    return {};
}

// Whether `full` lies under `root`, component by component (so that
// "/pack-old" is not taken to be inside "/pack").
bool isInside(const fs::path& root, const fs::path& full) {
    auto r = root.begin(), f = full.begin();
    for (; r != root.end(); ++r, ++f) {
        if (r->empty()) continue;  // a trailing separator of the root
        if (f == full.end() || *r != *f) return false;
    }
    return true;
}

}  // namespace

fs::path PackFiles::locate(const Where& at, std::string_view path, const std::string& rel) const {
    if (rel.empty()) fail(at, path, "the file name is empty");
    fs::path p(rel);
    if (p.is_absolute() || p.has_root_directory())
        fail(at, path, quote(rel) + " is an absolute path; file paths are relative to the pack's folder");
    for (const fs::path& part : p)
        if (part == "..") fail(at, path, quote(rel) + " leaves the pack's folder");
    std::error_code ec;
    fs::path full = fs::weakly_canonical(root_ / p, ec);
    if (ec) fail(at, path, quote(rel) + " cannot be resolved: " + ec.message());
    if (!isInside(root_, full)) fail(at, path, quote(rel) + " leaves the pack's folder through a symbolic link");
    auto st = fs::status(full, ec);
    if (!fs::exists(st)) fail(at, path, quote(rel) + " does not exist");
    if (!fs::is_regular_file(st)) fail(at, path, quote(rel) + " is not a file");
    return full;
}

std::string PackFiles::readText(const Where& at, std::string_view path, const std::string& rel) const {
    fs::path full = locate(at, path, rel);
    std::ifstream in(full, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in || !text) fail(at, path, quote(rel) + " cannot be read");
    return text.str();
}

PackFiles::Decoded PackFiles::decode(Kind kind, const fs::path& full) {
    Decoded d;
    switch (kind) {
        case Kind::Font:
            d.error = probeFontFile(full);
            break;
        case Kind::Sound:
            d.error = soundFault(full);
            break;
        case Kind::Picture: {
            PictureProbe probe = probePicture(full);
            d.error = std::move(probe.error);
            d.size = probe.size;
            break;
        }
    }
    return d;
}

const PackFiles::Decoded& PackFiles::check(const Where& at, std::string_view path, const std::string& rel, Kind kind) {
    fs::path full = locate(at, path, rel);
    auto key = std::make_pair(kind, full);
    auto it = decoded_.find(key);
    if (it == decoded_.end()) it = decoded_.emplace(key, decode(kind, full)).first;
    if (!it->second.error.empty()) fail(at, path, quote(rel) + " " + it->second.error);
    return it->second;
}

void PackFiles::checkFont(const Where& at, std::string_view path, const std::string& rel) {
    check(at, path, rel, Kind::Font);
}

void PackFiles::checkSound(const Where& at, std::string_view path, const std::string& rel) {
    check(at, path, rel, Kind::Sound);
}

std::optional<PictureSize> PackFiles::checkPicture(const Where& at, std::string_view path, const std::string& rel) {
    return check(at, path, rel, Kind::Picture).size;
}

}  // namespace lp::content
