#pragma once
// What the window shows: the stage's picture in its letterbox, between bars
// of the stage's background colour.
//
// With SDL's software renderer the picture is drawn by cairo straight into
// the window's own surface (the shared-memory image the X server copies
// from): one full-screen buffer instead of three (cairo's, a streaming
// texture's, the renderer's), and no copy between them. Any other renderer
// gets the picture through a streaming texture.

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/render/stage_picture.h"
#include "platform/sdl/letterbox.h"

namespace lp {

class WindowCanvas {
public:
    // The canvas of a window for the pack's stage: null, with error set to
    // one line, when the window cannot be drawn in.
    static std::unique_ptr<WindowCanvas> open(SDL_Window* window, const PackDef& pack, std::string& error);
    virtual ~WindowCanvas() = default;

    // The drawable area in device pixels.
    virtual void outputSize(int& w, int& h) const = 0;
    // Whether show() would draw anything new: the picture is stale or the
    // window lost what it showed.
    virtual bool stale(const Stage& stage, const Letterbox& box, const EditView& edit) const = 0;
    // Brings the frame up to date: the picture in the box, the bars around.
    virtual void draw(const Stage& stage, const Letterbox& box, const EditView& edit) = 0;
    // Hands the frame to the screen (where the display has vsync, this waits).
    virtual void present() = 0;
    // The window's contents were lost (exposed, resized, device reset).
    virtual void lost() = 0;

    StagePicture& picture() { return *picture_; }

protected:
    explicit WindowCanvas(const PackDef& pack) : picture_(std::make_unique<StagePicture>(pack)), pack_(pack) {}
    std::unique_ptr<StagePicture> picture_;
    const PackDef& pack_;
    bool lost_ = true;
};

}  // namespace lp
