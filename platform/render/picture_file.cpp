/*
 * Decodes PNG and SVG files and words the reason when one fails. Two checks choose the format by
 * the file's extension: probePicture() decodes the whole picture, while peekPicture() reads just
 * the start of the file and falls back on the full decode only for an SVG whose element does not
 * turn up there. Errors are phrases that continue a sentence about the file, and an empty one
 * means that no problem was found.
 */
#include "platform/render/picture_file.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>

namespace lp {

namespace {

std::string lowerExtension(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    // Taking unsigned char matters: tolower is undefined for the negative values a plain char can
    // hold. "A.PNG" gives ".png".
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

bool hasPngSignature(const std::filesystem::path& file) {
    static const char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    char head[8] = {};
    std::ifstream in(file, std::ios::binary);
    // A file shorter than eight bytes fails the read and so counts as no PNG.
    return in.read(head, sizeof head) && std::equal(head, head + 8, kSignature);
}

}  // namespace

void SvgRelease::operator()(RsvgHandle* h) const { g_object_unref(h); }

bool isSvgName(const std::filesystem::path& file) { return lowerExtension(file) == ".svg"; }

PngPicture decodePng(const std::filesystem::path& file) {
    PngPicture p;
    // cairo reports a file that is no PNG at all as "out of memory".
    if (!hasPngSignature(file)) {
        p.error = "does not decode as a PNG picture (it is not PNG data)";
        return p;
    }
    // cairo returns a surface object even on failure, so the status, not the pointer, tells
    // whether the file decoded.
    SurfacePtr s(cairo_image_surface_create_from_png(file.c_str()));
    cairo_status_t status = cairo_surface_status(s.get());
    if (status == CAIRO_STATUS_SUCCESS)
        p.surface = std::move(s);
    else
        p.error = std::string("does not decode as a PNG picture (") + cairo_status_to_string(status) + ")";
    return p;
}

SvgPicture decodeSvg(const std::filesystem::path& file) {
    SvgPicture p;
    GError* err = nullptr;
    p.handle.reset(rsvg_handle_new_from_file(file.c_str(), &err));
    if (!p.handle) {
        // The message is copied before err is freed below, and its trailing white space is cut
        // because a closing bracket follows it.
        std::string why = err ? err->message : "unknown error";
        while (!why.empty() && std::isspace(static_cast<unsigned char>(why.back()))) why.pop_back();
        p.error = "does not decode as an SVG picture (" + why + ")";
    }
    if (err) g_error_free(err);
    double w = 0, h = 0;
    // An SVG can load and still have no size in pixels, for instance with a width in percent; size
    // then stays empty without an error.
    if (p.handle && rsvg_handle_get_intrinsic_size_in_pixels(p.handle.get(), &w, &h)) p.size = PictureSize{w, h};
    return p;
}

PictureProbe probePicture(const std::filesystem::path& file) {
    PictureProbe probe;
    std::string ext = lowerExtension(file);
    if (ext == ".png") {
        // The pixels are decoded in full just to learn the size, so damage past the header is
        // found here but not by peekPicture().
        PngPicture png = decodePng(file);
        probe.error = std::move(png.error);
        if (png.surface)
            probe.size = PictureSize{static_cast<double>(cairo_image_surface_get_width(png.surface.get())),
                                     static_cast<double>(cairo_image_surface_get_height(png.surface.get()))};
    } else if (ext == ".svg") {
        SvgPicture svg = decodeSvg(file);
        probe.error = std::move(svg.error);
        probe.size = svg.size;
    } else {
        probe.error = "is not a picture (a .png or .svg file)";
    }
    return probe;
}

PictureProbe peekPicture(const std::filesystem::path& file) {
    PictureProbe probe;
    std::string ext = lowerExtension(file);
    if (ext == ".png") {
        unsigned char h[24] = {};
        std::ifstream in(file, std::ios::binary);
        in.read(reinterpret_cast<char*>(h), sizeof h);
        static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        // The 24 bytes reach as far as the width and height in the first chunk. A file of 8 to 23
        // bytes can pass this signature test but fails the length test that follows.
        if (in.gcount() < 8 || !std::equal(kSignature, kSignature + 8, h)) {
            probe.error = "does not decode as a PNG picture (it is not PNG data)";
        } else if (in.gcount() < static_cast<std::streamsize>(sizeof h) ||
                   std::string(reinterpret_cast<const char*>(h + 12), 4) != "IHDR") {
            probe.error = "does not decode as a PNG picture (it has no header)";
        } else {
            auto be32 = [&](int at) {
                // Big-endian: the bytes 0, 0, 7, 128 give 7 x 256 + 128 = 1920. The casts keep a
                // high first byte from being shifted into an int's sign bit.
                return static_cast<double>(std::uint32_t{h[at]} << 24 | std::uint32_t{h[at + 1]} << 16 |
                                           std::uint32_t{h[at + 2]} << 8 | h[at + 3]);
            };
            probe.size = PictureSize{be32(16), be32(20)};
        }
    } else if (ext == ".svg") {
        // Comments and a document type may come before the element; past
        // this much, the parser decides.
        constexpr std::size_t kLook = 64 * 1024;
        std::string head(kLook, '\0');
        std::ifstream in(file, std::ios::binary);
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        // Cut to what was really read, so that a full buffer below means the file may go on past
        // it.
        head.resize(static_cast<std::size_t>(in.gcount()));
        // Finding the element is enough: no size is given, and faults further on show up only when
        // the picture is decoded.
        if (head.find("<svg") != std::string::npos) return probe;
        // Only the error is kept from the full decode, so an SVG has no size here whichever way it
        // was checked.
        if (head.size() == kLook) return PictureProbe{std::nullopt, probePicture(file).error};
        probe.error = "does not decode as an SVG picture (it has no <svg> element)";
    } else {
        probe.error = "is not a picture (a .png or .svg file)";
    }
    return probe;
}

}  // namespace lp
