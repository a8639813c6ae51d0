#pragma once
// The fonts that text is set in: the pack's font files, registered with
// fontconfig for this process so that pango finds their families without a
// system install, and one pango context with fixed, scale-independent font
// options (no hinting) so that a layout stays valid at every scale.

#include <pango/pango.h>

#include "runtime/defs.h"

namespace lp {

// Registers the pack's font files (once each per process). A file that
// fontconfig cannot read is skipped: pango falls back to a system face.
void registerPackFonts(const PackDef& pack);

// The process's font map for drawing text; owned by this module.
PangoFontMap* textFontMap();

// A new pango context on that font map with the player's font options; the
// caller owns it (g_object_unref).
PangoContext* newTextContext();

// Sets a layout in a text style: its family, size, weight and alignment, and
// its wrap width (0: no wrap). The renderer and the tests that measure what
// it draws set text through this one function.
void setTextStyle(PangoLayout* layout, const TextStyle& style, double wrapWidth);

}  // namespace lp
