#pragma once
// The pack's pictures: PNG files decoded once by cairo, SVG files parsed once
// by librsvg, and rasters of both at the exact device size they are shown at,
// so that a picture standing still costs one copy per frame and an SVG stays
// sharp at every scale. Rasters are kept within a memory budget, the least
// recently drawn going first; those of the frame just drawn always stay.
//
// A picture is decoded when it is first drawn (the pack's check reads only
// its header). One that does not decode draws nothing, and is reported once.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/render/picture_file.h"

namespace lp {

class ImageStore {
public:
    // The budget: a 1920 x 1080 screen's pictures twice over; at 4K the
    // pictures on screen alone may pass it, and they stay.
    explicit ImageStore(std::string dir, std::size_t budgetBytes = std::size_t{16} << 20);

    // Receives one line for each picture that does not decode. Without one
    // the line goes to standard error as a content warning.
    using Warning = std::function<void(const std::string&)>;
    void setWarning(Warning w) { warning_ = std::move(w); }
    ~ImageStore();
    ImageStore(const ImageStore&) = delete;
    ImageStore& operator=(const ImageStore&) = delete;

    // Draws the picture in file into the box 0, 0 to w, h of cr's user space.
    // A file that does not decode draws nothing.
    void draw(cairo_t* cr, const std::string& file, double w, double h, double alpha);
    // Drops rasters beyond the budget; called once a frame is drawn.
    void trim();

    std::size_t rastersMade() const { return rastersMade_; }

private:
    struct Source {
        SurfacePtr png;
        SvgPtr svg;
        int width = 0, height = 0;
    };
    struct Raster {
        cairo_surface_t* surface = nullptr;
        std::uint64_t used = 0;
        std::size_t bytes = 0;
    };
    const Source& source(const std::string& file);
    cairo_surface_t* raster(const std::string& file, const Source& src, int w, int h);
    static void paintSource(cairo_t* cr, const Source& src, double w, double h);

    std::string dir_;
    std::size_t budget_;
    std::unordered_map<std::string, Source> sources_;
    std::map<std::tuple<std::string, int, int>, Raster> rasters_;
    std::size_t bytes_ = 0;
    std::uint64_t clock_ = 0;
    std::uint64_t trimmedAt_ = 0;  // clock_ at the last trim: later uses are the frame's
    std::size_t rastersMade_ = 0;
    Warning warning_;
};

}  // namespace lp
