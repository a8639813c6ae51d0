#pragma once
// The frame buffer of a player: the stage drawn at a device size into one
// image surface, redrawn only when something visible changed: the edited
// field's caret or selection, the size, or what the stage draws. The stage's
// draw serial says that something may have changed; the picture's key
// (picture_key.h) then says whether the pixels would.

#include <cairo.h>

#include <cstdint>

#include "platform/render/renderer.h"

namespace lp {

class StagePicture {
public:
    explicit StagePicture(const PackDef& pack) : renderer_(pack) {}
    ~StagePicture();
    StagePicture(const StagePicture&) = delete;
    StagePicture& operator=(const StagePicture&) = delete;

    // Brings the picture up to date at width x height device pixels; returns
    // whether it drew (false: the surface still shows the stage as it is).
    bool update(const Stage& stage, int width, int height, const EditView& edit);
    // Whether update would draw.
    bool stale(const Stage& stage, int width, int height, const EditView& edit) const;

    // The next update draws, changed or not.
    void invalidate() { valid_ = false; }

    // Draws into target from now on: an image surface that the caller owns
    // and keeps alive (a window's own pixels), of the size update is given.
    // Null: a surface of its own again. The next update draws.
    void drawInto(cairo_surface_t* target);

    cairo_surface_t* surface() const { return surface_; }
    Renderer& renderer() { return renderer_; }

private:
    // Whether the stage draws what the surface shows (the serial, or else
    // the key; the key is worked out once a serial).
    bool drawsTheSame(const Stage& stage) const;
    std::uint64_t keyNow(const Stage& stage) const;

    Renderer renderer_;
    cairo_surface_t* surface_ = nullptr;
    bool owned_ = true;
    std::uint64_t serial_ = 0;
    std::uint64_t key_ = 0;  // of the picture drawn
    mutable std::uint64_t keySerial_ = 0, keyNow_ = 0;
    EditView edit_;
    bool valid_ = false;
};

}  // namespace lp
