#pragma once
// Which SDL renderer the window draws with.

namespace lp {

// True where OpenGL could only run in software (no GPU device node, or
// Mesa told to use software): the window then uses SDL's software renderer.
//
// Why: the picture is drawn by cairo at the window's own pixel size, so the
// screen only needs one image, unscaled. In software cairo draws it straight
// into the window's shared-memory image (window_canvas.h); OpenGL on Mesa's
// llvmpipe does the same work through a texture upload and a rasterized
// quad, and costs over 300 ms of start-up and about 120 MB of memory by
// itself (SDL_HINT_FRAMEBUFFER_ACCELERATION must be off too, or SDL tries
// OpenGL for the window's frame buffer). A renderer named in
// SDL_RENDER_DRIVER always wins; "software" names this way.
bool preferSoftwareRenderer();

}  // namespace lp
