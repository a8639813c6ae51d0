#include "platform/sdl/window_canvas.h"

#include "platform/sdl/renderer_choice.h"

namespace lp {

namespace {

SDL_Rect rectOf(const Letterbox& b) { return {b.x, b.y, b.w, b.h}; }

bool sameBox(const Letterbox& a, const Letterbox& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// cairo draws into the window surface itself.
class SurfaceCanvas final : public WindowCanvas {
public:
    SurfaceCanvas(SDL_Window* window, const PackDef& pack) : WindowCanvas(pack), window_(window) {}
    ~SurfaceCanvas() override { release(); }

    void outputSize(int& w, int& h) const override { SDL_GetWindowSizeInPixels(window_, &w, &h); }

    bool stale(const Stage& stage, const Letterbox& box, const EditView& edit) const override {
        return lost_ || picture_->stale(stage, box.w, box.h, edit);
    }

    void draw(const Stage& stage, const Letterbox& box, const EditView& edit) override {
        SDL_Surface* s = SDL_GetWindowSurface(window_);  // made anew after a resize
        if (!s || box.w < 1 || box.h < 1) return;
        if (s != surface_ || s->pixels != pixels_ || s->w != w_ || s->h != h_ || !sameBox(box, box_)) attach(s, box);
        if (refill_) {
            const Colour& bg = pack_.stage.background;
            SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, bg.r, bg.g, bg.b));
            picture_->invalidate();
        }
        bool drew = picture_->update(stage, box.w, box.h, edit);
        if (!target_ && drew) blitPicture(s);
        full_ = full_ || lost_ || refill_;
        lost_ = refill_ = false;
    }

    void present() override {
        if (!surface_) return;
        // The bars change only when the window's contents were lost.
        SDL_Rect r = rectOf(box_);
        if (full_)
            SDL_UpdateWindowSurface(window_);
        else
            SDL_UpdateWindowSurfaceRects(window_, &r, 1);
        full_ = false;
    }

    // The window surface keeps the frame: the screen only needs it again.
    void lost() override { lost_ = true; }

private:
    // Points cairo at the box of the window surface when its pixels are 32
    // bits with red, green and blue where cairo has them; otherwise the
    // picture keeps a surface of its own and is converted by a blit.
    void attach(SDL_Surface* s, const Letterbox& box) {
        release();
        surface_ = s;
        pixels_ = s->pixels;
        w_ = s->w;
        h_ = s->h;
        box_ = box;
        const SDL_PixelFormat* f = s->format;
        bool direct = f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF &&
                      box.x + box.w <= s->w && box.y + box.h <= s->h;
        if (direct) {
            auto* at = static_cast<unsigned char*>(s->pixels) + box.y * s->pitch + box.x * 4;
            target_ = cairo_image_surface_create_for_data(at, f->Amask ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24,
                                                          box.w, box.h, s->pitch);
            if (cairo_surface_status(target_) == CAIRO_STATUS_SUCCESS) {
                picture_->drawInto(target_);
            } else {
                cairo_surface_destroy(target_);
                target_ = nullptr;
            }
        }
        refill_ = true;
    }

    void release() {
        picture_->drawInto(nullptr);
        if (target_) cairo_surface_destroy(target_);
        target_ = nullptr;
        surface_ = nullptr;
    }

    void blitPicture(SDL_Surface* s) {
        cairo_surface_t* p = picture_->surface();
        if (!p) return;
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(
            cairo_image_surface_get_data(p), cairo_image_surface_get_width(p), cairo_image_surface_get_height(p), 32,
            cairo_image_surface_get_stride(p), SDL_PIXELFORMAT_ARGB8888);
        if (!from) return;
        SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
        SDL_Rect r = rectOf(box_);
        SDL_BlitSurface(from, nullptr, s, &r);
        SDL_FreeSurface(from);
    }

    SDL_Window* window_;
    SDL_Surface* surface_ = nullptr;  // the window surface drawn into
    void* pixels_ = nullptr;
    int w_ = 0, h_ = 0;
    Letterbox box_;
    cairo_surface_t* target_ = nullptr;  // the box of the window surface, as cairo sees it
    bool refill_ = true;                 // the surface is new: bars and picture drawn afresh
    bool full_ = true;                   // the next present shows the whole window
};

// The picture goes through a streaming texture of an SDL renderer.
class TextureCanvas final : public WindowCanvas {
public:
    TextureCanvas(SDL_Renderer* renderer, const PackDef& pack) : WindowCanvas(pack), renderer_(renderer) {}
    ~TextureCanvas() override {
        if (texture_) SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
    }

    void outputSize(int& w, int& h) const override { SDL_GetRendererOutputSize(renderer_, &w, &h); }

    bool stale(const Stage& stage, const Letterbox& box, const EditView& edit) const override {
        return lost_ || textureStale_ || picture_->stale(stage, box.w, box.h, edit);
    }

    void draw(const Stage& stage, const Letterbox& box, const EditView& edit) override {
        if (picture_->update(stage, box.w, box.h, edit)) textureStale_ = true;
        if (!texture_ || textureW_ != box.w || textureH_ != box.h) {
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, box.w, box.h);
            if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
            textureW_ = box.w;
            textureH_ = box.h;
            textureStale_ = true;
        }
        if (texture_ && textureStale_) {
            cairo_surface_t* s = picture_->surface();
            SDL_UpdateTexture(texture_, nullptr, cairo_image_surface_get_data(s), cairo_image_surface_get_stride(s));
            textureStale_ = false;
        }
        // Bars of the stage's background colour around the stage.
        const Colour& bg = pack_.stage.background;
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(renderer_);
        SDL_Rect dst = rectOf(box);
        if (texture_) SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
        lost_ = false;
    }

    void present() override { SDL_RenderPresent(renderer_); }

    void lost() override {
        // A reset device may have dropped the texture's contents.
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        lost_ = true;
    }

private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0, textureH_ = 0;
    bool textureStale_ = true;
};

}  // namespace

std::unique_ptr<WindowCanvas> WindowCanvas::open(SDL_Window* window, const PackDef& pack, std::string& error) {
    if (preferSoftwareRenderer()) {
        // SDL would otherwise try OpenGL for the window's frame buffer first
        // (loading llvmpipe for a test it then discards).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_GetWindowSurface(window)) return std::make_unique<SurfaceCanvas>(window, pack);
    }
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        error = SDL_GetError();
        return nullptr;
    }
    return std::make_unique<TextureCanvas>(r, pack);
}

}  // namespace lp
