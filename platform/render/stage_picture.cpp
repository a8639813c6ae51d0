#include "platform/render/stage_picture.h"

namespace lp {

StagePicture::~StagePicture() {
    if (surface_) cairo_surface_destroy(surface_);
}

bool StagePicture::stale(const Stage& stage, int width, int height, const EditView& edit) const {
    if (width < 1 || height < 1) return false;
    return !valid_ || !surface_ || cairo_image_surface_get_width(surface_) != width ||
           cairo_image_surface_get_height(surface_) != height || serial_ != stage.drawSerial() || !(edit_ == edit);
}

bool StagePicture::update(const Stage& stage, int width, int height, const EditView& edit) {
    if (width < 1 || height < 1) return false;
    if (!surface_ || cairo_image_surface_get_width(surface_) != width ||
        cairo_image_surface_get_height(surface_) != height) {
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        valid_ = false;
    }
    if (valid_ && serial_ == stage.drawSerial() && edit_ == edit) return false;
    renderer_.setEdit(edit);
    renderer_.render(stage, surface_);
    serial_ = stage.drawSerial();
    edit_ = edit;
    valid_ = true;
    return true;
}

}  // namespace lp
