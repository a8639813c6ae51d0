#include "content/pack_files.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/audio/sound_file.h"
#include "platform/render/font_file.h"
#include "platform/render/picture_file.h"

namespace lp::content {

namespace fs = std::filesystem;

namespace {

constexpr int kSoundRate = 44100;
const fs::path kSystemFonts = "/usr/share/fonts";

// Why a sound file cannot be played in the pack; empty when it can. The
// header states the length; reading the last frame shows that the file
// really holds it (a cut file keeps its header). Decoding it `whole` finds
// damage in the middle too, which the player would play as silence.
std::string soundFault(const fs::path& full, std::int64_t& frames, bool whole) {
    std::string why;
    auto sound = audio::SoundFile::open(full.string(), why);
    if (!sound) return "does not open as a sound (" + why + ")";
    if (sound->rate() != kSoundRate)
        return "has a rate of " + std::to_string(sound->rate()) + " Hz; the pack's sounds must be 44100 Hz";
    frames = sound->frames();
    std::vector<audio::Frame> chunk(whole ? 65536 : 1);
    if (whole)
        while (sound->read(chunk.data(), chunk.size()) > 0) {
        }
    else if (frames > 0 && sound->seek(frames - 1))
        sound->read(chunk.data(), 1);
    std::vector<audio::SoundDamage> damage = sound->takeDamage();
    if (!damage.empty() && damage.front().resumed >= frames)
        return "is cut short: its header promises " + std::to_string(frames) + " frames that the file does not hold";
    if (!damage.empty()) {
        char at[64];
        std::snprintf(at, sizeof at, "%.3f s", static_cast<double>(damage.front().at) / kSoundRate);
        return "is damaged: its first bad frame lies at sample frame " + std::to_string(damage.front().at) + " (" + at +
               ")";
    }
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

// A PNG's size from its header, read before the picture is decoded: a small
// file may declare a picture that takes gigabytes once decoded. Empty when
// the size is acceptable or the file is not a PNG (the decoder says so).
std::string pngSizeFault(const fs::path& full) {
    unsigned char h[24] = {};
    std::ifstream in(full, std::ios::binary);
    in.read(reinterpret_cast<char*>(h), sizeof h);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (in.gcount() < static_cast<std::streamsize>(sizeof h) || !std::equal(kSignature, kSignature + 8, h) ||
        std::string(reinterpret_cast<const char*>(h + 12), 4) != "IHDR")
        return {};
    auto be32 = [&](int at) {
        return std::int64_t{h[at]} << 24 | std::int64_t{h[at + 1]} << 16 | std::int64_t{h[at + 2]} << 8 | h[at + 3];
    };
    std::int64_t w = be32(16), ht = be32(20);
    if (w > kPictureSideMax || ht > kPictureSideMax || w * ht > kPicturePixelsMax)
        return "is " + std::to_string(w) + " x " + std::to_string(ht) + " pixels; a picture may have at most " +
               std::to_string(kPictureSideMax) + " pixels a side and " + std::to_string(kPicturePixelsMax) + " in all";
    return {};
}

}  // namespace

fs::path PackFiles::locate(const Where& at, std::string_view path, const std::string& rel, bool font) const {
    if (rel.empty()) fail(at, path, "the file name is empty");
    fs::path p(rel);
    if (p.is_absolute() || p.has_root_directory())
        fail(at, path, quote(rel) + " is an absolute path; file paths are relative to the pack's folder");
    for (const fs::path& part : p)
        if (part == "..") fail(at, path, quote(rel) + " leaves the pack's folder");
    std::error_code ec;
    fs::path full = fs::weakly_canonical(root_ / p, ec);
    if (ec) fail(at, path, quote(rel) + " cannot be resolved: " + ec.message());
    // An installed pack may take its fonts from the system's (the package
    // depends on the font's own package rather than carrying a copy): those
    // of /usr/share/fonts, or of the share/fonts beside the pack's
    // share/lessonplayer/course-pack wherever it is installed.
    bool systemFont =
        font && (isInside(kSystemFonts, full) || isInside(root_.parent_path().parent_path() / "fonts", full));
    if (!isInside(root_, full) && !systemFont)
        fail(at, path, quote(rel) + " leaves the pack's folder through a symbolic link");
    auto st = fs::status(full, ec);
    if (!fs::exists(st)) fail(at, path, quote(rel) + " does not exist");
    if (!fs::is_regular_file(st)) fail(at, path, quote(rel) + " is not a file");
    return full;
}

std::string PackFiles::readText(const Where& at, std::string_view path, const std::string& rel) const {
    fs::path full = locate(at, path, rel);
    std::ifstream in(full, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad() || !in.is_open()) fail(at, path, quote(rel) + " cannot be read");
    return text;  // an empty file reads as empty: the JSON parser says what is wrong
}

PackFiles::Decoded PackFiles::decode(Kind kind, const fs::path& full) {
    Decoded d;
    switch (kind) {
        case Kind::Font:
            d.error = probeFontFile(full);
            break;
        case Kind::Sound:
        case Kind::SoundWhole:
            d.error = soundFault(full, d.soundFrames, kind == Kind::SoundWhole);
            break;
        case Kind::Picture: {
            if (!isSvgName(full)) d.error = pngSizeFault(full);
            if (!d.error.empty()) break;
            PictureProbe probe = probePicture(full);
            d.error = std::move(probe.error);
            d.size = probe.size;
            break;
        }
        case Kind::PictureHeader: {
            PictureProbe probe = peekPicture(full);
            d.error = std::move(probe.error);
            d.size = probe.size;
            if (d.error.empty() && !isSvgName(full)) d.error = pngSizeFault(full);
            break;
        }
    }
    return d;
}

const PackFiles::Decoded& PackFiles::check(const Where& at, std::string_view path, const std::string& rel, Kind kind) {
    fs::path full = locate(at, path, rel, kind == Kind::Font);
    auto key = std::make_pair(kind, full);
    auto it = decoded_.find(key);
    if (it == decoded_.end()) it = decoded_.emplace(key, decode(kind, full)).first;
    if (!it->second.error.empty()) fail(at, path, quote(rel) + " " + it->second.error);
    return it->second;
}

void PackFiles::checkFont(const Where& at, std::string_view path, const std::string& rel) {
    check(at, path, rel, Kind::Font);
}

void PackFiles::decodeSoundsAhead(const std::vector<std::string>& rels) {
    if (!decodeWhole_) return;
    std::vector<fs::path> todo;
    for (const std::string& rel : rels) {
        try {
            fs::path full = locate(Where{}, "", rel);
            if (!decoded_.count({Kind::SoundWhole, full}) && std::find(todo.begin(), todo.end(), full) == todo.end())
                todo.push_back(full);
        } catch (const Fault&) {
        }
    }
    // A few threads, each taking the next file: a long course's sounds
    // take seconds each to decode.
    std::vector<Decoded> out(todo.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < todo.size();) out[i] = decode(Kind::SoundWhole, todo[i]);
    };
    std::vector<std::thread> threads;
    std::size_t n = std::min<std::size_t>({todo.size(), std::max(1u, std::thread::hardware_concurrency()), 4});
    for (std::size_t t = 0; t < n; ++t) threads.emplace_back(work);
    for (std::thread& t : threads) t.join();
    for (std::size_t i = 0; i < todo.size(); ++i)
        decoded_.emplace(std::make_pair(Kind::SoundWhole, todo[i]), std::move(out[i]));
}

std::int64_t PackFiles::checkSound(const Where& at, std::string_view path, const std::string& rel) {
    return check(at, path, rel, decodeWhole_ ? Kind::SoundWhole : Kind::Sound).soundFrames;
}

std::optional<PictureSize> PackFiles::checkPicture(const Where& at, std::string_view path, const std::string& rel,
                                                   bool needSize) {
    // Parsing every SVG at load took most of the start-up's own time.
    // A PNG's header gives its size; an SVG's size takes the parse.
    bool decode = decodeWhole_ || (needSize && isSvgName(rel));
    return check(at, path, rel, decode ? Kind::Picture : Kind::PictureHeader).size;
}

}  // namespace lp::content
