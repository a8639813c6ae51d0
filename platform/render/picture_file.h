#pragma once
// Reading the pack's picture files: PNG through cairo, SVG through librsvg.
// The player draws what these return and the pack's check uses the same
// calls, so a picture that passes the check is one the player can draw.

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

typedef struct _RsvgHandle RsvgHandle;

namespace lp {

struct PictureSize {
    double width = 0, height = 0;
};

struct SurfaceRelease {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct SvgRelease {
    void operator()(RsvgHandle* h) const;
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
using SvgPtr = std::unique_ptr<RsvgHandle, SvgRelease>;

// Each holds the decoded picture, or null and in error what is wrong, said
// as the end of a sentence about the file ("does not decode as ...").
struct PngPicture {
    SurfacePtr surface;
    std::string error;
};
struct SvgPicture {
    SvgPtr handle;
    std::optional<PictureSize> size;  // absent when the file gives only a view box
    std::string error;
};

PngPicture decodePng(const std::filesystem::path& file);
SvgPicture decodeSvg(const std::filesystem::path& file);

// Whether a picture is an SVG file, by its name (any case); every other
// picture is read as PNG.
bool isSvgName(const std::filesystem::path& file);

// Decodes a .png or .svg file and lets it go: its own size when it has one,
// or in error why it cannot be drawn.
struct PictureProbe {
    std::optional<PictureSize> size;
    std::string error;
};
PictureProbe probePicture(const std::filesystem::path& file);

// What can be told of a .png or .svg file without decoding it: a PNG's
// signature and the size its header gives, an SVG's <svg> element near its
// start. Far cheaper than probePicture (an SVG is not parsed); a file that
// passes may still fail to decode when it is first drawn. The size is
// absent for an SVG.
PictureProbe peekPicture(const std::filesystem::path& file);

}  // namespace lp
