/*
 * Draws a stage's clip tree through cairo and keeps what is costly to make, text layouts and the
 * surfaces of faded or tinted clips, from frame to frame. draw counts the frame, works out the
 * device bounds, paints the background where it can show, walks the tree from the root and then
 * drops what has gone unused. On the way down drawClip folds a clip's colour transform into tint_,
 * drawPlaced applies its placement and chooses between direct drawing and a kept surface, and
 * drawSymbol draws by kind. The bounds, frame_ and tint_ are shared state that must be set before
 * anything below reads them.
 */
#include "platform/render/renderer.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>

#include "platform/render/drawn_tree.h"
#include "platform/render/fonts.h"
#include "runtime/tween.h"

namespace lp {

namespace {

// Deeper nesting is a loop in the definitions (the loader rejects those);
// drawing stops there instead of recursing without end.
constexpr int kMaxDepth = 64;
// The gap between a text field's box and its text, in stage units.
constexpr double kFieldPad = 2;
// Layouts and composite surfaces not drawn for this many frames are dropped.
constexpr std::uint64_t kKeepFrames = 4;

// Cairo stores colours multiplied by alpha, and these tables go both ways without a division per
// channel. Rounding can lose a step: 200 at alpha 128 is stored as (25600 + 127) / 255 = 100, and
// comes back as (25500 + 64) / 128 = 199.
struct PremultiplyTables {
    // premul[a][v] = v * a / 255 and unpremul[a][v] = v * 255 / a, rounded.
    std::array<std::array<std::uint8_t, 256>, 256> premul{}, unpremul{};
    PremultiplyTables() {
        for (int a = 0; a < 256; ++a)
            for (int v = 0; v < 256; ++v) {
                premul[a][v] = static_cast<std::uint8_t>((v * a + 127) / 255);
                // Alpha 0 holds no colour to recover and would divide by zero, so it gives 0. The
                // cap is for a channel larger than its alpha, whose quotient would not fit in a
                // byte.
                unpremul[a][v] = a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255, (v * 255 + a / 2) / a));
            }
    }
};
// The tables take 128 KB and are filled on the first call, so a run that transforms no pixels does
// not pay for them.
const PremultiplyTables& tables() {
    static const PremultiplyTables t;
    return t;
}

void setColour(cairo_t* cr, const Colour& c, double alpha) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0 * alpha);
}

// inner's transform seen through outer's: the colour goes through inner
// first, then outer.
ColourTransform within(const ColourTransform& inner, const ColourTransform& outer) {
    // Multiplying out outer(inner(v)) gives one scale and one offset per channel. With inner 0.5
    // and +10 and outer 2 and +20 the result is 1 and +40: 100 goes to 60 and then 140, and
    // directly to 100 + 40 = 140.
    return {inner.rm * outer.rm,
            inner.gm * outer.gm,
            inner.bm * outer.bm,
            inner.am * outer.am,
            inner.ro * outer.rm + outer.ro,
            inner.go * outer.gm + outer.go,
            inner.bo * outer.bm + outer.bo,
            inner.ao * outer.am + outer.ao};
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius over half the shorter side would make the corner arcs overlap: a 20 x 10 box asked
    // for radius 8 gets 5, and its short ends become half circles.
    r = std::clamp(r, 0.0, std::min(w, h) / 2);
    if (r <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    // Without a new sub-path cairo would join the first arc to whatever current point the path
    // already had with a straight line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Applies an item's placement to cr; false when it draws nothing (a zero
// scale or no alpha).
bool place(cairo_t* cr, const Keyframe& kf) {
    // A zero scale has no inverse, and cairo would put the whole context into an error state.
    // Writing the alpha test as a negation also turns away NaN.
    if (kf.scaleX == 0 || kf.scaleY == 0 || !(kf.alpha > 0)) return false;
    cairo_translate(cr, kf.x, kf.y);
    cairo_scale(cr, kf.scaleX, kf.scaleY);
    return true;
}

// The square root of the determinant is the geometric mean of the two axis scales, and a rotation
// leaves it unchanged: 2 across and 8 down gives 4. Text layouts are renewed when this number
// changes.
double deviceScale(cairo_t* cr) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    return std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
}

// The largest glyph drawn: past FreeType's 65,535 pixels the font fails,
// and the cairo context with it, so that nothing after it would be drawn.
constexpr double kTextPixelsMax = 32768;

// The comparison is exact on purpose: a kept surface holds pixels for one position, so even a
// shift of part of a pixel calls for a new drawing.
bool sameMatrix(const cairo_matrix_t& a, const cairo_matrix_t& b) {
    return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy && a.x0 == b.x0 && a.y0 == b.y0;
}

// Climbs from inner through its parents, so a clip contains itself and a null inner is contained
// in nothing.
bool contains(const Clip& outer, const Clip* inner) {
    for (const Clip* c = inner; c; c = c->parent())
        if (c == &outer) return true;
    return false;
}

// Whether the root clip's first drawing is an opaque rectangle over the
// whole stage, with nothing of the root's own look (alpha, colour) on it.
bool coversStage(const Clip& root, const StageDef& sd) {
    // Answering false is the cautious side, as it merely costs a background fill. A wrong true
    // would leave old pixels showing.
    if (!root.visible() || !root.colourTransform().isIdentity() || root.def().kind != SymbolKind::Clip) return false;
    for (const Item& item : root.def().items) {
        if (!activeOn(item, root.currentFrame())) continue;
        const auto* r = item.isChild() ? nullptr : std::get_if<RectGraphic>(&item.graphic);
        // The first item active on the frame decides alone; later ones are not looked at. Rounded
        // corners or a translucent fill would let the background through.
        if (!r || r->radius > 0 || r->fill.a != 255) return false;
        Keyframe kf = placementAt(item, root.currentFrame());
        if (!(kf.alpha >= 1) || !(kf.scaleX > 0) || !(kf.scaleY > 0)) return false;
        return kf.x <= 0 && kf.y <= 0 && kf.x + r->width * kf.scaleX >= sd.width &&
               kf.y + r->height * kf.scaleY >= sd.height;
    }
    return false;
}

// The device box that the user-space box 0,0 - w,h covers, within the bounds.
bool deviceBox(cairo_t* cr, double w, double h, double bx0, double by0, double bx1, double by1, int* x, int* y, int* bw,
               int* bh) {
    // All four corners are mapped because a rotated or mirrored matrix can put any of them at the
    // edge of the device box.
    double xs[4] = {0, w, 0, w}, ys[4] = {0, 0, h, h};
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        x0 = std::min(x0, xs[i]), y0 = std::min(y0, ys[i]), x1 = std::max(x1, xs[i]), y1 = std::max(y1, ys[i]);
    }
    x0 = std::max(std::floor(x0), bx0), y0 = std::max(std::floor(y0), by0);
    x1 = std::min(std::ceil(x1), bx1), y1 = std::min(std::ceil(y1), by1);
    // The test is written so that NaN fails it as well as an empty box. The upper limit keeps each
    // side within the 32,767 pixels that a cairo image surface can have.
    if (!(x1 > x0 && y1 > y0 && x1 - x0 < 32768 && y1 - y0 < 32768)) return false;
    *x = static_cast<int>(x0), *y = static_cast<int>(y0);
    *bw = static_cast<int>(x1 - x0), *bh = static_cast<int>(y1 - y0);
    return true;
}

// The padding comes off both sides, so a field 100 wide wraps at 96. A field of width 4 or less
// has no room left and gets 0, which setTextStyle takes as no wrapping.
double fieldWrapWidth(const TextStyle& s) { return s.width > 2 * kFieldPad ? s.width - 2 * kFieldPad : 0; }

}  // namespace

// Maps every pixel in place. The transform is defined on plain colours while the surface holds
// premultiplied ones, so each pixel is divided by its old alpha, looked up per channel and
// multiplied by its new alpha. A surface in another format is left as it is.
void applyColourTransform(cairo_surface_t* surface, const ColourTransform& t) {
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) return;
    std::array<std::uint8_t, 256> lr, lg, lb, la;
    for (int v = 0; v < 256; ++v) {
        auto u = static_cast<std::uint8_t>(v);
        lr[v] = ColourTransform::apply(u, t.rm, t.ro);
        lg[v] = ColourTransform::apply(u, t.gm, t.go);
        lb[v] = ColourTransform::apply(u, t.bm, t.bo);
        la[v] = ColourTransform::apply(u, t.am, t.ao);
    }
    const PremultiplyTables& pt = tables();
    // Cairo requires a flush before the pixels are touched directly and a mark_dirty afterwards;
    // without them pending drawing could be missed or stale copies used.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    if (!data) return;
    // Fully transparent pixels count as black and share one result, computed once. It is not
    // always zero: an alpha offset can make them visible in the colour of the offsets.
    const std::uint32_t clear = la[0] == 0 ? 0u
                                           : static_cast<std::uint32_t>(la[0]) << 24 |
                                                 static_cast<std::uint32_t>(pt.premul[la[0]][lr[0]]) << 16 |
                                                 static_cast<std::uint32_t>(pt.premul[la[0]][lg[0]]) << 8 |
                                                 pt.premul[la[0]][lb[0]];
    for (int y = 0; y < h; ++y) {
        // The stride is in bytes and may exceed four times the width, so rows are found from the
        // byte pointer and not by counting pixels.
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = row[x];
            unsigned a = p >> 24;
            if (a == 0) {
                row[x] = clear;
                continue;
            }
            const auto& un = pt.unpremul[a];
            unsigned na = la[a];
            const auto& pre = pt.premul[na];
            row[x] = na << 24 | static_cast<std::uint32_t>(pre[lr[un[(p >> 16) & 255]]]) << 16 |
                     static_cast<std::uint32_t>(pre[lg[un[(p >> 8) & 255]]]) << 8 | pre[lb[un[p & 255]]];
        }
    }
    cairo_surface_mark_dirty(surface);
}

// A pango layout with the inputs it was last built from, which layoutFor compares to see what must
// be redone. It owns one reference to the layout. The style is compared by address, so a style
// altered in place would not be noticed.
struct Renderer::Layout {
    PangoLayout* layout = nullptr;
    std::string text;
    const TextStyle* style = nullptr;
    double wrap = -1;
    double scale = 0;
    std::uint64_t used = 0;
    ~Layout() {
        if (layout) g_object_unref(layout);
    }
};

// The finished pixels of one clip with their device position and everything that decided them,
// apart from the clip's placement alpha. It owns the surface. A null surface is a valid entry: the
// clip was found to cover nothing, and need not be drawn again to learn that.
struct Renderer::Composite {
    cairo_surface_t* surface = nullptr;
    int x = 0, y = 0;
    // What the surface was drawn from. A clip made afresh at the same address
    // can repeat the serials of the one before; its epoch is new.
    std::uint64_t serial = 0, epoch = 0;
    const SymbolDef* def = nullptr;
    ColourTransform transform;
    cairo_matrix_t matrix{};
    EditView edit;
    std::uint64_t used = 0;
    std::size_t bytes = 0;
    ~Composite() {
        if (surface) cairo_surface_destroy(surface);
    }
};

Renderer::Renderer(const PackDef& pack, std::size_t keptBudgetBytes)
    : pack_(pack), images_(pack.dir), keptBudget_(keptBudgetBytes) {
    // The files are registered before the text context is made, so that a font map first created
    // there already sees the pack's families.
    registerPackFonts(pack);
    text_ = newTextContext();
}

Renderer::~Renderer() {
    layouts_.clear();
    composites_.clear();
    if (text_) g_object_unref(text_);
}

Renderer::Stats Renderer::stats() const {
    Stats s = stats_;
    s.rastersMade = images_.rastersMade();
    s.keptBytes = keptBytes_;
    return s;
}

// Returns the kept layout for key, the address of a text graphic or of a field clip, and redoes
// only the parts whose inputs differ. The layout stays owned by layouts_; callers must not release
// it, nor hold it past the frame, since sweep may drop it.
PangoLayout* Renderer::layoutFor(const void* key, const std::string& text, const TextStyle& style, double wrapWidth,
                                 double scale) {
    auto& slot = layouts_[key];
    bool fresh = !slot;
    if (fresh) {
        slot = std::make_unique<Layout>();
        slot->layout = pango_layout_new(text_);
    }
    Layout& e = *slot;
    e.used = frame_;
    bool changed = fresh;
    if (fresh || e.style != &style || e.wrap != wrapWidth) {
        setTextStyle(e.layout, style, wrapWidth);
        e.style = &style;
        e.wrap = wrapWidth;
        changed = true;
    }
    if (fresh || e.text != text) {
        pango_layout_set_text(e.layout, text.data(), static_cast<int>(text.size()));
        e.text = text;
        changed = true;
    }
    // The lines pango has worked out belong to the old scale, so it is told to lay them out again.
    // A new layout has none to discard.
    if (e.scale != scale) {
        if (!fresh) pango_layout_context_changed(e.layout);
        e.scale = scale;
        changed = true;
    }
    if (changed) ++stats_.layoutsBuilt;
    return e.layout;
}

// Each axis is scaled on its own to fill the surface: a 960 x 540 stage on 1920 x 1080 pixels is
// drawn at 2 by 2, and a surface of other proportions stretches the picture.
void Renderer::render(const Stage& stage, cairo_surface_t* surface) {
    cairo_t* cr = cairo_create(surface);
    const StageDef& sd = pack_.stage;
    double w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    if (sd.width > 0 && sd.height > 0) cairo_scale(cr, w / sd.width, h / sd.height);
    draw(stage, cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
}

void Renderer::draw(const Stage& stage, cairo_t* cr) {
    // Counted before any drawing: entries used from here on carry this number, which is how
    // makeRoom and sweep tell them from older ones.
    ++frame_;
    const StageDef& sd = pack_.stage;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, sd.width, sd.height);
    cairo_clip(cr);
    // The device area that composite surfaces are limited to.
    double x0, y0, x1, y1;
    // Cairo gives the clip extents in user space. Their corners are taken to device space and
    // rounded outward, so that a partly covered pixel at the edge lies inside the bounds.
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    double xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    boundsX0_ = boundsY0_ = HUGE_VAL;
    boundsX1_ = boundsY1_ = -HUGE_VAL;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        boundsX0_ = std::min(boundsX0_, std::floor(xs[i]));
        boundsY0_ = std::min(boundsY0_, std::floor(ys[i]));
        boundsX1_ = std::max(boundsX1_, std::ceil(xs[i]));
        boundsY1_ = std::max(boundsY1_, std::ceil(ys[i]));
    }
    // Under a backdrop that covers the stage the background would be painted
    // only to be hidden: at 3840 x 2160 that is a fill of 33 MB a frame.
    cairo_matrix_t dm;
    cairo_get_matrix(cr, &dm);
    bool wholePixels = dm.xy == 0 && dm.yx == 0;
    // The corners were overwritten with device positions in the loop above. If one falls between
    // pixels, the backdrop covers its edge pixels only in part and the background must be there to
    // blend with.
    for (int i = 0; i < 4; ++i) wholePixels = wholePixels && xs[i] == std::floor(xs[i]) && ys[i] == std::floor(ys[i]);
    if (!wholePixels || !stage.started() || !coversStage(stage.root(), sd)) {
        setColour(cr, sd.background, 1);
        cairo_paint(cr);
    }
    if (stage.started()) drawClip(cr, stage.root(), 0);
    cairo_restore(cr);
    // Cleaning up comes after the walk, when everything on screen has been marked with this
    // frame's number.
    sweep();
    images_.trim();
}

void Renderer::sweep() {
    // A layout last used in frame 10 survives frame 14, as 10 + 4 is not below 14, and goes at the
    // end of frame 15.
    std::erase_if(layouts_, [this](const auto& kv) { return kv.second->used + kKeepFrames < frame_; });
    std::erase_if(composites_, [this](const auto& kv) {
        if (kv.second->used + kKeepFrames >= frame_) return false;
        // keptBytes_ must equal the sum over the entries of composites_, so each removal takes its
        // bytes off first.
        keptBytes_ -= kv.second->bytes;
        return true;
    });
}

// Shapes and text take their colours through here, which is where tint_ reaches them. The alpha
// argument is applied after the transform, so an alpha offset in the tint is faded along with the
// rest.
void Renderer::paint(cairo_t* cr, const Colour& c, double alpha) const {
    if (tint_.isIdentity()) return setColour(cr, c, alpha);
    setColour(cr,
              {ColourTransform::apply(c.r, tint_.rm, tint_.ro), ColourTransform::apply(c.g, tint_.gm, tint_.go),
               ColourTransform::apply(c.b, tint_.bm, tint_.bo), ColourTransform::apply(c.a, tint_.am, tint_.ao)},
              alpha);
}

void Renderer::drawClip(cairo_t* cr, const Clip& c, int depth) {
    if (depth > kMaxDepth) return;
    if (!c.visible()) {
        // A hidden clip's surface is freed at once rather than after the frames sweep would wait.
        // Surfaces of clips nested in it are left to sweep.
        if (!composites_.empty()) dropComposite(c);
        return;
    }
    // A colour transform works on the colours each shape and text is drawn
    // in, not on the finished pixels: an anti-aliased edge then blends the
    // transformed colours, as the letters' own pixels do, and a transform
    // that saturates a channel cannot flood the edges with it.
    const ColourTransform outer = tint_;
    if (!c.colourTransform().isIdentity()) tint_ = within(c.colourTransform(), outer);
    drawPlaced(cr, c, depth);
    // Restored for the siblings drawn next, which must not inherit this clip's transform.
    tint_ = outer;
}

void Renderer::drawPlaced(cairo_t* cr, const Clip& c, int depth) {
    cairo_save(cr);
    double alpha = 1;
    if (c.placement() && c.parent()) {
        // A clip's position and fade are tweened on its parent's timeline, so the parent's frame
        // is used, not its own. The root has no parent and is drawn with the matrix as it stands.
        Keyframe kf = placementAt(*c.placement(), c.parent()->currentFrame());
        if (!place(cr, kf)) {
            // Faded out (or shrunk to nothing): its kept surface goes now.
            if (!composites_.empty()) dropComposite(c);
            cairo_restore(cr);
            return;
        }
        alpha = std::min(kf.alpha, 1.0);
    }
    // A faded clip is drawn once into a kept surface of its own size and
    // painted with its alpha: a fade that changes only the alpha redraws
    // nothing, and no group the size of the stage is ever made.
    if (!c.colourTransform().isIdentity() || alpha < 1) {
        drawTransformed(cr, c, alpha, depth);
    } else {
        // A fade that has ended needs its kept surface no more.
        if (!composites_.empty()) dropComposite(c);
        drawSymbol(cr, c, depth);
    }
    cairo_restore(cr);
}

cairo_surface_t* Renderer::drawComposite(const Clip& c, const cairo_matrix_t& m, int depth, int* x, int* y) {
    // Record the clip's drawing in device space to learn what it covers,
    // then draw it once into a surface of just that size.
    cairo_surface_t* rec = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* rc = cairo_create(rec);
    // The recording uses the target's own matrix, so the extents come out in device pixels, and a
    // clip nested in this one that needs a surface of its own gets the same position as if drawn
    // directly.
    cairo_set_matrix(rc, &m);
    drawSymbol(rc, c, depth);
    cairo_destroy(rc);
    double rx, ry, rw, rh;
    cairo_recording_surface_ink_extents(rec, &rx, &ry, &rw, &rh);
    // Rounded outward and cut to the stage's device area, so parts outside take no memory. Ink
    // from 100.4 to 150.2 becomes columns 100 to 151, a surface 51 pixels wide.
    double x0 = std::max(std::floor(rx), boundsX0_), y0 = std::max(std::floor(ry), boundsY0_);
    double x1 = std::min(std::ceil(rx + rw), boundsX1_), y1 = std::min(std::ceil(ry + rh), boundsY1_);
    cairo_surface_t* out = nullptr;
    // A clip with no ink inside the bounds gives a null result and leaves x and y alone. Otherwise
    // the caller owns the surface returned.
    if (x1 > x0 && y1 > y0 && x1 - x0 < 32768 && y1 - y0 < 32768) {
        *x = static_cast<int>(x0);
        *y = static_cast<int>(y0);
        out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
        cairo_t* ic = cairo_create(out);
        // The offset puts device pixel x0, y0 at the surface's own origin; drawTransformed adds it
        // back when it paints.
        cairo_set_source_surface(ic, rec, -x0, -y0);
        cairo_paint(ic);
        cairo_destroy(ic);
    }
    cairo_surface_destroy(rec);
    return out;
}

void Renderer::dropComposite(const Clip& c) {
    auto it = composites_.find(&c);
    if (it == composites_.end()) return;
    keptBytes_ -= it->second->bytes;
    composites_.erase(it);
}

// Evicts kept surfaces until the new one fits. With a budget of 100, 90 held and 20 wanted, it
// stops once 80 or less is held. It gives up when nothing older than this frame is left, and what
// it evicted before that stays gone. Entries of zero bytes are passed over, as dropping them frees
// nothing.
bool Renderer::makeRoom(std::size_t bytes) {
    while (keptBytes_ + bytes > keptBudget_) {
        // The least recently drawn goes first; what this frame has drawn stays.
        auto oldest = composites_.end();
        for (auto it = composites_.begin(); it != composites_.end(); ++it)
            if (it->second->used < frame_ && it->second->bytes > 0 &&
                (oldest == composites_.end() || it->second->used < oldest->second->used))
                oldest = it;
        if (oldest == composites_.end()) return false;
        keptBytes_ -= oldest->second->bytes;
        composites_.erase(oldest);
    }
    return true;
}

void Renderer::drawTransformed(cairo_t* cr, const Clip& c, double alpha, int depth) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // The edit state counts only when the edited field is inside this clip, so a caret blinking
    // elsewhere does not make its surface out of date.
    EditView edit = edit_.field && contains(c, edit_.field) ? edit_ : EditView{};
    cairo_surface_t* surface = nullptr;
    int x = 0, y = 0;
    bool kept = false;
    auto it = composites_.find(&c);
    if (it != composites_.end()) {
        Composite& e = *it->second;
        // The placement alpha is left out of this comparison, which is what lets a fade reuse one
        // surface. The tint compared is the combined one, so a change in an enclosing clip's
        // transform is noticed too.
        if (e.def == &c.def() && e.serial == c.serial() && e.epoch == c.soundEpoch() && e.transform == tint_ &&
            sameMatrix(e.matrix, m) && e.edit == edit) {
            e.used = frame_;
            surface = e.surface;
            x = e.x;
            y = e.y;
            kept = true;
        } else {
            // Out of date: its memory goes before the new drawing is made.
            keptBytes_ -= e.bytes;
            composites_.erase(it);
        }
    }
    if (!kept) {
        surface = drawComposite(c, m, depth, &x, &y);
        ++stats_.transformedDrawn;
        // Counted by stride, the memory really taken. A clip that covers nothing costs 0 bytes.
        std::size_t bytes = surface ? static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) *
                                          static_cast<std::size_t>(cairo_image_surface_get_height(surface))
                                    : 0;
        // Past the budget the surface is painted once and not kept: the next
        // frame draws the clip again.
        if (makeRoom(bytes)) {
            auto e = std::make_unique<Composite>();
            e->surface = surface;
            e->bytes = bytes;
            e->x = x;
            e->y = y;
            e->def = &c.def();
            e->serial = c.serial();
            e->epoch = c.soundEpoch();
            e->transform = tint_;
            e->matrix = m;
            e->edit = edit;
            e->used = frame_;
            // The entry is looked up afresh, since drawing the clip may have added or erased
            // entries for clips nested in it. From here the entry owns the surface.
            composites_[&c] = std::move(e);
            keptBytes_ += bytes;
            kept = true;
        }
    }
    if (surface) {
        cairo_save(cr);
        // The surface already holds device pixels, placed by x and y. Under the clip's matrix they
        // would be moved and scaled a second time.
        cairo_identity_matrix(cr);
        int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
        cairo_set_source_surface(cr, surface, x, y);
        cairo_rectangle(cr, x, y, w, h);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }
    // A surface that found no room has no owner but this function, so it is released once painted.
    if (!kept && surface) cairo_surface_destroy(surface);
}

// Draws the clip's content at full strength by its kind. The clip's own alpha is not handled here:
// drawPlaced sends a faded clip through drawTransformed, which applies it to the finished surface.
void Renderer::drawSymbol(cairo_t* cr, const Clip& c, int depth) {
    const SymbolDef& def = c.def();
    switch (def.kind) {
        case SymbolKind::Clip:
            drawItems(cr, def.items, c.currentFrame(), c, depth);
            break;
        case SymbolKind::Button:
            // Buttons have no timeline, and their looks are graphics only.
            drawItems(cr, lookOf(def, c.buttonState()), 1, c, depth);
            break;
        case SymbolKind::TextField:
            drawField(cr, c, 1);
            break;
        case SymbolKind::Slider:
            drawSlider(cr, def.slider, c.value(), c.buttonState() != ButtonState::Up, 1);
            break;
    }
}

// A child placement is drawn as owner's child clip at that depth, with the
// child's own state; a graphic is drawn from the definition.
void Renderer::drawItems(cairo_t* cr, const std::vector<Item>& items, int frame, const Clip& owner, int depth) {
    // List order is paint order, later items over earlier ones. The index doubles as the depth
    // under which the owner keeps the child clip, so skipping an inactive item must not renumber
    // the rest.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (!activeOn(item, frame)) continue;
        if (item.isChild()) {
            if (const Clip* kid = childAtDepth(owner, static_cast<int>(i))) drawClip(cr, *kid, depth + 1);
            continue;
        }
        Keyframe kf = placementAt(item, frame);
        cairo_save(cr);
        if (place(cr, kf)) drawGraphic(cr, item.graphic, std::min(kf.alpha, 1.0));
        cairo_restore(cr);
    }
}

void Renderer::drawGraphic(cairo_t* cr, const Graphic& g, double alpha) {
    if (const auto* r = std::get_if<RectGraphic>(&g)) {
        roundedRect(cr, 0, 0, r->width, r->height, r->radius);
        paint(cr, r->fill, alpha);
        if (r->stroke && r->strokeWidth > 0) {
            // The fill keeps the path so that the stroke can follow the same outline. The stroke
            // is centred on the edge, with half its width over the fill.
            cairo_fill_preserve(cr);
            paint(cr, *r->stroke, alpha);
            cairo_set_line_width(cr, r->strokeWidth);
            cairo_stroke(cr);
        } else {
            cairo_fill(cr);
        }
    } else if (const auto* im = std::get_if<ImageGraphic>(&g)) {
        if (tint_.isIdentity()) return images_.draw(cr, im->file, im->width, im->height, alpha);
        // A picture's own pixels go through the transform: drawn at its
        // device size into a surface of its own, mapped, then painted.
        int x = 0, y = 0, w = 0, h = 0;
        // A picture wholly outside the stage's device area ends here, before a surface is made for
        // it.
        if (!deviceBox(cr, im->width, im->height, boundsX0_, boundsY0_, boundsX1_, boundsY1_, &x, &y, &w, &h)) return;
        cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* ic = cairo_create(out);
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        // Shifts the matrix so that device pixel x, y falls on the new surface's first pixel, with
        // the scale and any fraction of a pixel unchanged.
        m.x0 -= x;
        m.y0 -= y;
        cairo_set_matrix(ic, &m);
        // Drawn at full alpha: the tint must see the picture's own alpha, and the fade is applied
        // when the result is painted below.
        images_.draw(ic, im->file, im->width, im->height, 1);
        cairo_destroy(ic);
        applyColourTransform(out, tint_);
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, out, x, y);
        cairo_rectangle(cr, x, y, w, h);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
        cairo_surface_destroy(out);
    } else {
        const auto& t = std::get<TextGraphic>(g);
        // Checked before a layout is asked for, because showing too large a glyph would spoil the
        // context for everything drawn after it.
        if (!drawable(cr, &t, t.style.size)) return;
        // Keyed by the graphic in the definition, so clips that show the same symbol share one
        // layout.
        PangoLayout* layout = layoutFor(&t, t.text, t.style, t.style.width, deviceScale(cr));
        paint(cr, t.style.colour, alpha);
        cairo_move_to(cr, 0, 0);
        pango_cairo_show_layout(cr, layout);
    }
}

// A text whose glyphs would pass kTextPixelsMax on the device is left out,
// with one line the first time.
bool Renderer::drawable(cairo_t* cr, const void* text, double size) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Takes the longer of the two transformed axes, so neither a rotation nor an uneven scale
    // hides a large glyph: size 40 at 1000 across and 1 down counts as 40,000 pixels and is
    // refused.
    double px = size * std::max(std::hypot(m.xx, m.yx), std::hypot(m.xy, m.yy));
    if (px <= kTextPixelsMax) return true;
    // The insertion succeeds the first time for a given text address, so a text that stays too
    // large does not repeat its line every frame.
    if (tooLarge_.insert(text).second) {
        std::string line = "a text of size " + std::to_string(static_cast<long long>(std::lround(size))) +
                           " scaled to " + std::to_string(static_cast<long long>(std::lround(px))) +
                           " pixels is not drawn; text is drawn up to " +
                           std::to_string(static_cast<long long>(kTextPixelsMax)) + " pixels";
        if (warning_)
            warning_(line);
        else
            std::cerr << "lessonplayer: warning: " << line << '\n';
    }
    return false;
}

void Renderer::drawField(cairo_t* cr, const Clip& field, double alpha) {
    const SymbolDef& def = field.def();
    const std::string& text = field.text();
    const TextStyle& style = def.field.style;
    // A field whose text is too large is left out whole, its background included.
    if (!drawable(cr, &def.field, style.size)) return;
    double w = style.width, h = style.height;
    if (def.field.background && w > 0 && h > 0) {
        cairo_rectangle(cr, 0, 0, w, h);
        paint(cr, *def.field.background, alpha);
        cairo_fill(cr);
    }
    cairo_save(cr);
    // Text is cut at the field's box. A field without both a width and a height has no box to cut
    // to and shows its full text.
    if (w > 0 && h > 0) {
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_clip(cr);
    }
    PangoLayout* layout = layoutFor(&field, text, style, fieldWrapWidth(style), deviceScale(cr));
    // From here the origin is the layout's top left corner; textIndexAt takes off the same padding
    // to go from a point back to the text.
    cairo_translate(cr, kFieldPad, kFieldPad);
    bool editing = edit_.field == &field;
    if (editing) {
        // Indices are byte offsets into the text; one past its end counts as the end.
        auto clampIndex = [&](std::size_t i) { return static_cast<int>(std::min(i, text.size())); };
        // The anchor may lie on either side of the caret, so the two are sorted. When they are
        // equal nothing is selected and no highlight is drawn.
        int from = clampIndex(std::min(edit_.caret, edit_.anchor)),
            to = clampIndex(std::max(edit_.caret, edit_.anchor));
        if (from < to) {
            PangoLayoutIter* it = pango_layout_get_iter(layout);
            do {
                PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
                PangoRectangle lr;
                pango_layout_iter_get_line_extents(it, nullptr, &lr);
                int* ranges = nullptr;
                int n = 0;
                // One line can give several ranges when it mixes writing directions. Pango
                // allocates the array, and it is freed after each line.
                pango_layout_line_get_x_ranges(line, from, to, &ranges, &n);
                for (int k = 0; k < n; ++k) {
                    double x0 = static_cast<double>(ranges[2 * k]) / PANGO_SCALE;
                    double x1 = static_cast<double>(ranges[2 * k + 1]) / PANGO_SCALE;
                    cairo_rectangle(cr, x0, static_cast<double>(lr.y) / PANGO_SCALE, x1 - x0,
                                    static_cast<double>(lr.height) / PANGO_SCALE);
                }
                g_free(ranges);
            } while (pango_layout_iter_next_line(it));
            pango_layout_iter_free(it);
            cairo_set_source_rgba(cr, 0.2, 0.55, 1.0, 0.4 * alpha);
            // The boxes of all the lines are filled as one path, before the text is shown, so the
            // letters stay on top of the highlight.
            cairo_fill(cr);
        }
    }
    paint(cr, style.colour, alpha);
    cairo_move_to(cr, 0, 0);
    pango_cairo_show_layout(cr, layout);
    if (editing && edit_.caretShown) {
        PangoRectangle pos;
        pango_layout_get_cursor_pos(layout, static_cast<int>(std::min(edit_.caret, text.size())), &pos, nullptr);
        double scale = deviceScale(cr);
        // The caret is a 24th of the text size but at least one device pixel. At size 12 and scale
        // 0.5 that is the larger of 2 and 0.5, so 2 units, which is one pixel on the device.
        double lw = std::max(1.0 / (scale > 0 ? scale : 1), style.size / 24);
        cairo_rectangle(cr, static_cast<double>(pos.x) / PANGO_SCALE, static_cast<double>(pos.y) / PANGO_SCALE, lw,
                        static_cast<double>(pos.height) / PANGO_SCALE);
        paint(cr, style.colour, alpha);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void Renderer::drawSlider(cairo_t* cr, const SliderDef& s, double value, bool lit, double alpha) {
    double w = s.width, h = s.height;
    if (!(w > 0 && h > 0)) return;
    // The track takes 40% of the height, at least one unit, and is centred: a height of 20 gives a
    // bar 8 thick starting at 6.
    double th = std::max(h * 0.4, 1.0), ty = (h - th) / 2;
    roundedRect(cr, 0, ty, w, th, th / 2);
    paint(cr, s.track, alpha);
    cairo_fill(cr);
    // The same position ends the filled part of the track and centres the thumb. At 0 there is no
    // filled part to draw.
    double x = sliderThumbX(s, value);
    if (x > 0) {
        roundedRect(cr, 0, ty, x, th, th / 2);
        paint(cr, s.fill, alpha);
        cairo_fill(cr);
    }
    // Under the pointer (or held) the thumb grows a little and its ring
    // thickens: the hover look of a thumb.
    cairo_new_sub_path(cr);
    // At rest the ring's outer edge just meets the slider's height: for 20 the radius is 9.4 and
    // half the ring 0.6, together 10. Lit, 10.6 and 1.6 reach 12.2, beyond the box above and
    // below.
    cairo_arc(cr, x, h / 2, h / 2 * (lit ? 1.06 : 0.94), 0, 2 * M_PI);
    paint(cr, s.thumb, alpha);
    cairo_fill_preserve(cr);
    paint(cr, s.fill, alpha);
    cairo_set_line_width(cr, h * (lit ? 0.16 : 0.06));
    cairo_stroke(cr);
}

// Turns a point in the field's own units into a byte offset in its text, where a caret may stand.
// A clip that is not a text field gives 0.
std::size_t Renderer::textIndexAt(const Clip& field, Point p) {
    const SymbolDef& def = field.def();
    if (def.kind != SymbolKind::TextField) return 0;
    const std::string& text = field.text();
    auto it = layouts_.find(&field);
    // Asks for the scale the field was last drawn at, so that a click neither rebuilds the layout
    // nor makes the next frame do so. A field without a kept layout is measured at scale 1.
    double scale = it != layouts_.end() ? it->second->scale : 1;
    PangoLayout* layout = layoutFor(&field, text, def.field.style, fieldWrapWidth(def.field.style), scale);
    int index = 0, trailing = 0;
    pango_layout_xy_to_index(layout, static_cast<int>(std::lround((p.x - kFieldPad) * PANGO_SCALE)),
                             static_cast<int>(std::lround((p.y - kFieldPad) * PANGO_SCALE)), &index, &trailing);
    std::size_t i = std::min(static_cast<std::size_t>(std::max(index, 0)), text.size());
    // Pango gives the start of the character hit and how many characters to go past it, while the
    // result is in bytes. For a two-byte letter at offset 3 with trailing 1, the step to 4
    // continues over the second byte to 5.
    for (; trailing > 0 && i < text.size(); --trailing) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

// Draws the stage once at the given scale into a PNG file. On failure it returns false and puts
// the reason in error, which may be null.
bool writePng(const Stage& stage, const std::string& file, double scale, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    const StageDef& sd = stage.pack().stage;
    // The negated test also refuses NaN, and the second one infinity, before either reaches the
    // size calculation.
    if (!(scale > 0) || !std::isfinite(scale)) return fail("the screenshot scale must be a positive number");
    double w = std::round(sd.width * scale), h = std::round(sd.height * scale);
    if (w < 1 || h < 1 || w > 32767 || h > 32767) return fail("a screenshot of that scale would be too large");
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(w), static_cast<int>(h));
    // Cairo reports a failed allocation through the surface's status, not by a null pointer, and
    // the failed surface is released like any other.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return fail("no memory for a screenshot");
    }
    {
        // A renderer of its own starts with empty caches, so a screenshot leaves another
        // renderer's kept surfaces and counters alone; the block frees it before the file is
        // written.
        Renderer r(stage.pack());
        r.render(stage, s);
    }
    cairo_status_t st = cairo_surface_write_to_png(s, file.c_str());
    cairo_surface_destroy(s);
    if (st != CAIRO_STATUS_SUCCESS) return fail("cannot write " + file + ": " + cairo_status_to_string(st));
    return true;
}

}  // namespace lp
