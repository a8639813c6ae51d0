#pragma once
// Which SDL renderer the window draws with.

namespace lp {

// True where OpenGL could only run in software (no GPU device node, or
// Mesa told to use software): the window then uses SDL's software renderer.
//
// Why: the picture is drawn by cairo at the window's own pixel size, so the
// renderer only copies one image to the screen, unscaled. SDL's software
// renderer does that as a plain blit to the window's shared-memory image;
// OpenGL on Mesa's llvmpipe does the same work through a texture upload and
// a rasterized quad, and costs over 300 ms of start-up and about 120 MB of
// memory by itself (SDL_HINT_FRAMEBUFFER_ACCELERATION must be off too, or
// the software renderer tries OpenGL for its frame buffer). A renderer named
// in SDL_RENDER_DRIVER always wins.
bool preferSoftwareRenderer();

}  // namespace lp
