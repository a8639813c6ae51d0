#pragma once
// The files a course pack names: where they lie (always inside the pack's
// folder) and whether they decode. A pack names the same picture many
// times, so each file is checked once and the outcome is kept.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/json_reader.h"
#include "platform/render/picture_file.h"

namespace lp::content {

class PackFiles {
public:
    // `root`: the pack's folder, absolute and canonical. With `decodeWhole`
    // every picture and sound is decoded whole; otherwise a picture's header
    // is read unless its size is needed (the player decodes it when it first
    // draws it), and a sound's first and last frames.
    explicit PackFiles(std::filesystem::path root, bool decodeWhole = false)
        : root_(std::move(root)), decodeWhole_(decodeWhole) {}

    // The full path of `rel`, which must be relative, stay inside the pack's
    // folder (also through symbolic links) and name an existing file. Faults
    // name `path`, the key that holds the file name. A `font` may also be a
    // link into the system's font folder: /usr/share/fonts, or the fonts
    // folder two levels above the pack's (share/fonts for an installed
    // share/lessonplayer/course-pack).
    std::filesystem::path locate(const Where& at, std::string_view path, const std::string& rel,
                                 bool font = false) const;

    std::string readText(const Where& at, std::string_view path, const std::string& rel) const;

    void checkFont(const Where& at, std::string_view path, const std::string& rel);
    // Decodes the sounds named (relative paths) side by side, when each is
    // to be decoded whole, so that their checks then only read the outcome.
    // A name that does not locate is left to its check.
    void decodeSoundsAhead(const std::vector<std::string>& rels);
    // Returns the sound's length in frames.
    std::int64_t checkSound(const Where& at, std::string_view path, const std::string& rel);
    // A PNG or SVG picture; returns its own size when it has one (an SVG may
    // give only a view box, and gives none unless needSize or every picture
    // is decoded).
    std::optional<PictureSize> checkPicture(const Where& at, std::string_view path, const std::string& rel,
                                            bool needSize);

private:
    struct Decoded {
        std::string error;  // empty: the file decodes
        std::optional<PictureSize> size;
        std::int64_t soundFrames = 0;
    };
    enum class Kind { Font, Sound, SoundWhole, Picture, PictureHeader };
    static Decoded decode(Kind kind, const std::filesystem::path& full);
    const Decoded& check(const Where& at, std::string_view path, const std::string& rel, Kind kind);

    std::filesystem::path root_;
    bool decodeWhole_;
    std::map<std::pair<Kind, std::filesystem::path>, Decoded> decoded_;
};

}  // namespace lp::content
