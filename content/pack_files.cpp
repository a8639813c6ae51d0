#include "content/pack_files.h"

#include <cairo.h>
#include <ft2build.h>
#include <librsvg/rsvg.h>
#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include FT_FREETYPE_H

namespace lp::content {

namespace fs = std::filesystem;

namespace {

constexpr int kSoundRate = 44100;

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

std::string lowerExtension(const fs::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// FreeType's own error texts, from its error list (FT_Error_String is empty
// unless FreeType was built with them).
const char* freetypeErrorText(FT_Error err) {
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {e, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST \
    { 0, nullptr }        \
    }                     \
    ;
    static const struct {
        int code;
        const char* text;
    } errors[] =
#include FT_ERRORS_H
        for (const auto& e : errors) if (e.text && e.code == err) return e.text;
    return nullptr;
}

std::string decodeFontFile(const fs::path& full) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return "cannot be checked: FreeType does not start";
    FT_Face face = nullptr;
    FT_Error err = FT_New_Face(lib, full.c_str(), 0, &face);
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(lib);
    if (err == 0) return {};
    const char* why = freetypeErrorText(err);
    return "does not load as a font (" + (why ? std::string(why) : "FreeType error " + std::to_string(err)) + ")";
}

std::string decodeSoundFile(const fs::path& full) {
    SF_INFO info{};
    SNDFILE* f = sf_open(full.c_str(), SFM_READ, &info);
    if (!f) return std::string("does not open as a sound (") + sf_strerror(nullptr) + ")";
    sf_close(f);
    if (info.samplerate != kSoundRate)
        return "has a rate of " + std::to_string(info.samplerate) + " Hz; the pack's sounds must be 44100 Hz";
    return {};
}

bool hasPngSignature(const fs::path& full) {
    static const char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    char head[8] = {};
    std::ifstream in(full, std::ios::binary);
    return in.read(head, sizeof head) && std::equal(head, head + 8, kSignature);
}

std::string decodePng(const fs::path& full, std::optional<PictureSize>& size) {
    // cairo reports a file that is no PNG at all as "out of memory".
    if (!hasPngSignature(full)) return "does not decode as a PNG picture (it is not PNG data)";
    cairo_surface_t* s = cairo_image_surface_create_from_png(full.c_str());
    cairo_status_t status = cairo_surface_status(s);
    if (status == CAIRO_STATUS_SUCCESS)
        size = PictureSize{static_cast<double>(cairo_image_surface_get_width(s)),
                           static_cast<double>(cairo_image_surface_get_height(s))};
    cairo_surface_destroy(s);
    if (status != CAIRO_STATUS_SUCCESS)
        return std::string("does not decode as a PNG picture (") + cairo_status_to_string(status) + ")";
    return {};
}

std::string decodeSvg(const fs::path& full, std::optional<PictureSize>& size) {
    GError* err = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_file(full.c_str(), &err);
    if (!h) {
        std::string why = err ? err->message : "unknown error";
        if (err) g_error_free(err);
        while (!why.empty() && std::isspace(static_cast<unsigned char>(why.back()))) why.pop_back();
        return "does not decode as an SVG picture (" + why + ")";
    }
    double w = 0, hgt = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hgt)) size = PictureSize{w, hgt};
    g_object_unref(h);
    return {};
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
            d.error = decodeFontFile(full);
            break;
        case Kind::Sound:
            d.error = decodeSoundFile(full);
            break;
        case Kind::Picture: {
            std::string ext = lowerExtension(full);
            if (ext == ".png")
                d.error = decodePng(full, d.size);
            else if (ext == ".svg")
                d.error = decodeSvg(full, d.size);
            else
                d.error = "is not a picture (a .png or .svg file)";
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
