#pragma once
// Draws the stage's clip tree with cairo: rounded rectangles, PNG and SVG
// pictures, text set by pango, text fields (with the caret and selection of
// the field being edited), sliders and button looks, through the placements,
// alpha and colour transforms of the clips.
//
// A colour transform applies to the clip and everything it draws: each
// shape, text and slider is drawn in its colour as the transforms of the
// clip and of the clips around it give it, and a picture's straight (not
// premultiplied) pixels go through a lookup table per channel. A clip with a
// transform is drawn once into a surface of its own, kept until the clip's
// serial, the transform in force or its place on the device changes. A
// faded clip is kept the same way and painted with its alpha, so a fade
// redraws nothing but that paint; its surface goes as soon as the fade ends. The kept surfaces stay within a byte
// budget: a faded clip past it is drawn into a surface of its own size every frame instead. Pango layouts are kept per
// text item and field and rebuilt only when their text or scale changes.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/render/images.h"
#include "runtime/colour_transform.h"
#include "runtime/hit_test.h"
#include "runtime/stage.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;

namespace lp {

// The input field being edited as the picture shows it: the caret and the
// other end of the selection, as byte offsets into the field's text.
struct EditView {
    const Clip* field = nullptr;
    std::size_t caret = 0, anchor = 0;
    bool caretShown = true;  // the caret blinks: off for half of each blink
    bool operator==(const EditView&) const = default;
};

// Applies t to every pixel of an ARGB32 image surface: un-premultiplies,
// maps each channel through its table, premultiplies again.
void applyColourTransform(cairo_surface_t* surface, const ColourTransform& t);

class Renderer {
public:
    // The kept surfaces of faded clips stay within this many bytes; a faded
    // clip past it is drawn through a surface of its own size that is not
    // kept. The default holds two 1920 x 1080 stages' worth, or half a
    // 3840 x 2160 one.
    static constexpr std::size_t kKeptBudget = std::size_t{16} << 20;

    // Registers the pack's fonts; pictures are read from the pack's folder.
    explicit Renderer(const PackDef& pack, std::size_t keptBudgetBytes = kKeptBudget);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the stage's background and clip tree with cr, in stage units
    // under cr's current matrix.
    void draw(const Stage& stage, cairo_t* cr);
    // Draws the stage filling an image surface: the stage's size scaled to
    // the surface's size.
    void render(const Stage& stage, cairo_surface_t* surface);

    void setEdit(const EditView& e) { edit_ = e; }
    // Where the line about a picture that does not decode goes (ImageStore),
    // and the one about a text too large to draw.
    void setWarning(ImageStore::Warning w) {
        warning_ = w;
        images_.setWarning(std::move(w));
    }
    const EditView& edit() const { return edit_; }

    // The byte offset in a text field's text nearest to a point of the
    // field's local coordinates, on a character boundary.
    std::size_t textIndexAt(const Clip& field, Point p);

    // What the caches did, for tests and benchmarks.
    struct Stats {
        std::size_t layoutsBuilt = 0;
        std::size_t transformedDrawn = 0;
        std::size_t rastersMade = 0;
        std::size_t keptBytes = 0;  // of the faded clips' kept surfaces
    };
    Stats stats() const;

private:
    struct Layout;
    struct Composite;

    void drawClip(cairo_t* cr, const Clip& c, int depth);
    void drawPlaced(cairo_t* cr, const Clip& c, int depth);
    // Sets cr's source to c as the colour transform in force shows it.
    void paint(cairo_t* cr, const Colour& c, double alpha) const;
    void drawSymbol(cairo_t* cr, const Clip& c, int depth);
    void drawItems(cairo_t* cr, const std::vector<Item>& items, int frame, const Clip& owner, int depth);
    void drawGraphic(cairo_t* cr, const Graphic& g, double alpha);
    void drawField(cairo_t* cr, const Clip& field, double alpha);
    void drawSlider(cairo_t* cr, const SliderDef& s, double value, bool lit, double alpha);
    void drawTransformed(cairo_t* cr, const Clip& c, double alpha, int depth);
    cairo_surface_t* drawComposite(const Clip& c, const cairo_matrix_t& m, int depth, int* x, int* y);
    void dropComposite(const Clip& c);
    bool makeRoom(std::size_t bytes);
    PangoLayout* layoutFor(const void* key, const std::string& text, const TextStyle& style, double wrapWidth,
                           double scale);
    void sweep();

    const PackDef& pack_;
    PangoContext* text_ = nullptr;
    ImageStore images_;
    ImageStore::Warning warning_;
    std::unordered_set<const void*> tooLarge_;  // texts warned about
    bool drawable(cairo_t* cr, const void* text, double size);
    std::unordered_map<const void*, std::unique_ptr<Layout>> layouts_;
    std::unordered_map<const Clip*, std::unique_ptr<Composite>> composites_;
    std::size_t keptBudget_;
    std::size_t keptBytes_ = 0;
    EditView edit_;
    // The colour transform in force: the drawn clip's and its ancestors'.
    ColourTransform tint_;
    // The device area of the current draw, which bounds composite surfaces.
    double boundsX0_ = 0, boundsY0_ = 0, boundsX1_ = 0, boundsY1_ = 0;
    std::uint64_t frame_ = 0;
    Stats stats_;
};

// Writes the stage as a PNG of its size times scale. On failure returns
// false and, if error is given, sets it to one line saying why.
bool writePng(const Stage& stage, const std::string& file, double scale = 1, std::string* error = nullptr);

}  // namespace lp
