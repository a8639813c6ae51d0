/*
 * Keeps one image of the stage and redraws it only when its pixels would differ. An update first
 * settles the surface and its size, then compares edit state, draw serial and picture key with
 * those of the last drawing, and renders on a mismatch. The surface is either its own or borrowed
 * from the caller, and only its own is destroyed here.
 */
#include "platform/render/stage_picture.h"

#include "platform/render/picture_key.h"

namespace lp {

StagePicture::~StagePicture() {
    if (surface_ && owned_) cairo_surface_destroy(surface_);
}

void StagePicture::drawInto(cairo_surface_t* target) {
    if (surface_ && owned_) cairo_surface_destroy(surface_);
    surface_ = target;
    // Null hands ownership back, and the next update then creates the surface.
    owned_ = !target;
    valid_ = false;
}

std::uint64_t StagePicture::keyNow(const Stage& stage) const {
    if (keySerial_ != stage.drawSerial()) {
        keyNow_ = pictureKey(stage);
        keySerial_ = stage.drawSerial();
    }
    return keyNow_;
}

bool StagePicture::drawsTheSame(const Stage& stage) const {
    // Equal serials settle it without working out a key.
    return serial_ == stage.drawSerial() || keyNow(stage) == key_;
}

bool StagePicture::stale(const Stage& stage, int width, int height, const EditView& edit) const {
    if (width < 1 || height < 1) return false;
    return !valid_ || !surface_ || cairo_image_surface_get_width(surface_) != width ||
           cairo_image_surface_get_height(surface_) != height || !(edit_ == edit) || !drawsTheSame(stage);
}

bool StagePicture::update(const Stage& stage, int width, int height, const EditView& edit) {
    if (width < 1 || height < 1) return false;
    if (!owned_ &&
        (cairo_image_surface_get_width(surface_) != width || cairo_image_surface_get_height(surface_) != height))
        return false;  // the caller's surface is not of that size
    if (!surface_ || cairo_image_surface_get_width(surface_) != width ||
        cairo_image_surface_get_height(surface_) != height) {
        // Reached only for an owned surface, since a borrowed one of another size has returned
        // above. Going from 800 x 600 to 1024 x 768 replaces it, so callers must fetch surface()
        // again.
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        valid_ = false;
    }
    if (valid_ && edit_ == edit && drawsTheSame(stage)) {
        // Adopting the new serial lets later calls match on it alone, without comparing keys.
        serial_ = stage.drawSerial();
        return false;
    }
    if (!owned_ && stage.pack().stage.background.a < 255) {
        // A surface of the caller's holds the last frame: a background that
        // lets it through starts from nothing, as a fresh surface does.
        cairo_t* cr = cairo_create(surface_);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    renderer_.setEdit(edit);
    renderer_.render(stage, surface_);
    serial_ = stage.drawSerial();
    key_ = keyNow(stage);
    edit_ = edit;
    valid_ = true;
    return true;
}

}  // namespace lp
