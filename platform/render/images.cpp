/*
 * Draws pictures through two caches: decoded sources by file name, and rasters by file name and
 * device size. draw() fetches the source, then either copies a raster of the exact size, made on
 * first use, or paints from the source when the transform or the size rules a raster out. Each
 * raster use takes a new number from a counter, and trim(), run after each frame, uses these
 * numbers to drop the oldest rasters while sparing those of the frame just drawn.
 */
#include "platform/render/images.h"

#include <librsvg/rsvg.h>

#include <cmath>
#include <filesystem>
#include <iostream>

namespace lp {

namespace {
// A raster larger than this is not cached; the picture is drawn directly.
constexpr long long kMaxRasterPixels = 8192LL * 8192LL;
}  // namespace

ImageStore::ImageStore(std::string dir, std::size_t budgetBytes) : dir_(std::move(dir)), budget_(budgetBytes) {}

ImageStore::~ImageStore() {
    // Rasters hold plain cairo pointers, so they are released by hand here and in trim(); the
    // sources' smart pointers release themselves.
    for (auto& [key, r] : rasters_) cairo_surface_destroy(r.surface);
}

const ImageStore::Source& ImageStore::source(const std::string& file) {
    // The entry goes in before decoding, so a file that fails leaves an empty source behind and is
    // neither decoded nor reported again. References to entries stay valid as the map grows, and
    // none are erased.
    auto [it, fresh] = sources_.try_emplace(file);
    Source& s = it->second;
    if (!fresh) return s;
    std::filesystem::path path = std::filesystem::path(dir_) / file;
    std::string error;
    if (isSvgName(file)) {
        SvgPicture svg = decodeSvg(path);
        error = std::move(svg.error);
        s.svg = std::move(svg.handle);
        if (svg.size) {
            s.width = static_cast<int>(std::lround(svg.size->width));
            s.height = static_cast<int>(std::lround(svg.size->height));
        }
    } else {
        PngPicture png = decodePng(path);
        s.png = std::move(png.surface);
        if (s.png) {
            s.width = cairo_image_surface_get_width(s.png.get());
            s.height = cairo_image_surface_get_height(s.png.get());
        }
        error = std::move(png.error);
    }
    if (!error.empty()) {
        std::string line;
        // Decoder messages may span lines; each run of white space becomes one space, so "a", a
        // line break and "b" read "a b" and the warning stays one line.
        for (char ch : "the picture " + file + " " + error + "; it is not drawn") {
            bool space = ch == '\n' || ch == '\r' || ch == '\t' || ch == ' ';
            if (!space || (!line.empty() && line.back() != ' ')) line += space ? ' ' : ch;
        }
        if (warning_)
            warning_(line);
        else
            std::cerr << "lessonplayer: warning: " << line << '\n';
    }
    return s;
}

// Draws the source into the box 0, 0 to w, h of cr's user space.
void ImageStore::paintSource(cairo_t* cr, const Source& src, double w, double h) {
    if (src.svg) {
        RsvgRectangle viewport{0, 0, w, h};
        rsvg_handle_render_document(src.svg.get(), cr, &viewport, nullptr);
        return;
    }
    if (!src.png || src.width <= 0 || src.height <= 0) return;
    cairo_save(cr);
    // The pad extend below repeats the edge pixels without end, so the paint must be clipped to
    // the box. The padding itself keeps a scaled picture's edges from blending with transparency.
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    cairo_scale(cr, w / src.width, h / src.height);
    cairo_set_source_surface(cr, src.png.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
}

cairo_surface_t* ImageStore::raster(const std::string& file, const Source& src, int w, int h) {
    // The size is part of the key: the same file shown at 100 x 50 and at 101 x 50 has two
    // rasters.
    auto key = std::make_tuple(file, w, h);
    auto it = rasters_.find(key);
    if (it == rasters_.end()) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(s);
        paintSource(cr, src, w, h);
        cairo_destroy(cr);
        cairo_surface_flush(s);
        // The weight counts the stride, that is, the real row length: 100 x 50 at four bytes a
        // pixel is 400 x 50 = 20,000 bytes.
        Raster r{s, 0, static_cast<std::size_t>(cairo_image_surface_get_stride(s)) * static_cast<std::size_t>(h)};
        bytes_ += r.bytes;
        ++rastersMade_;
        it = rasters_.emplace(std::move(key), r).first;
    }
    // A higher number means a more recent use. The surface returned stays owned by the map and
    // lasts until trim() drops it.
    it->second.used = ++clock_;
    return it->second.surface;
}

void ImageStore::draw(cairo_t* cr, const std::string& file, double w, double h, double alpha) {
    // Written as a negated test so that a NaN size is turned away too.
    if (!(w > 0 && h > 0) || alpha <= 0) return;
    const Source& src = source(file);
    if (!src.png && !src.svg) return;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0) {
        // Axis-aligned: copy a raster made at the device size, placed on
        // whole device pixels so that it is not resampled again.
        double x0 = 0, y0 = 0, x1 = w, y1 = h;
        cairo_user_to_device(cr, &x0, &y0);
        cairo_user_to_device(cr, &x1, &y1);
        // The edges are rounded, not the size: a box from 10.4 to 20.6 covers 10 to 21, 11 pixels
        // wide. Two boxes that share an edge thus round it alike, with no gap or overlap.
        long long dx = std::llround(x0), dy = std::llround(y0);
        long long dw = std::llround(x1) - dx, dh = std::llround(y1) - dy;
        if (dw <= 0 || dh <= 0) return;
        if (dw * dh <= kMaxRasterPixels && std::abs(dx) < (1LL << 30) && std::abs(dy) < (1LL << 30)) {
            cairo_surface_t* r = raster(file, src, static_cast<int>(dw), static_cast<int>(dh));
            cairo_save(cr);
            // dx and dy are already device pixels, so the user transform must not apply to them
            // again.
            cairo_identity_matrix(cr);
            cairo_set_source_surface(cr, r, static_cast<double>(dx), static_cast<double>(dy));
            cairo_rectangle(cr, static_cast<double>(dx), static_cast<double>(dy), static_cast<double>(dw),
                            static_cast<double>(dh));
            if (alpha >= 1) {
                cairo_fill(cr);
            } else {
                cairo_clip(cr);
                cairo_paint_with_alpha(cr, alpha);
            }
            cairo_restore(cr);
            return;
        }
    }
    // Mirrored or huge: draw straight from the source.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    // A see-through picture is first painted opaque into a group, then blended once; otherwise
    // paintSource(), which takes no alpha, would draw it at full strength.
    if (alpha < 1) cairo_push_group(cr);
    paintSource(cr, src, w, h);
    if (alpha < 1) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

void ImageStore::trim() {
    while (bytes_ > budget_ && !rasters_.empty()) {
        auto oldest = rasters_.begin();
        for (auto it = rasters_.begin(); it != rasters_.end(); ++it)
            if (it->second.used < oldest->second.used) oldest = it;
        // What the frame just drawn shows stays, whatever it weighs: the
        // next frame would only make it again.
        if (oldest->second.used > trimmedAt_) break;
        bytes_ -= oldest->second.bytes;
        cairo_surface_destroy(oldest->second.surface);
        rasters_.erase(oldest);
    }
    // Set only after the loop: moved earlier, it would make the current frame's rasters count as
    // old.
    trimmedAt_ = clock_;
}

}  // namespace lp
