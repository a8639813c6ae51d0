#include "platform/render/fonts.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace lp {

namespace {
std::set<std::string>& registeredFiles() {
    static std::set<std::string> files;
    return files;
}
PangoFontMap*& fontMapSlot() {
    static PangoFontMap* map = nullptr;
    return map;
}

#if defined(__SANITIZE_ADDRESS__)
// fontconfig keeps data that the leak checker cannot see reached (pointers
// held in its mapped cache files). In a sanitizer build the fonts are let go
// at exit, before the leak check runs, so that a real leak stands out.
void releaseFonts() {
    if (PangoFontMap* map = fontMapSlot()) {
        pango_fc_font_map_shutdown(PANGO_FC_FONT_MAP(map));
        g_object_unref(map);
        fontMapSlot() = nullptr;
    }
    // librsvg draws text through the default font map; its fonts must go
    // before cairo's caches are reset.
    pango_cairo_font_map_set_default(nullptr);
    cairo_debug_reset_static_data();
    FcFini();
}
void releaseFontsAtExit() {
    static bool registered = (std::atexit(releaseFonts), true);
    (void)registered;
}
#else
void releaseFontsAtExit() {}
#endif
}  // namespace

void registerPackFonts(const PackDef& pack) {
    if (!FcInit()) return;
    releaseFontsAtExit();
    bool added = false;
    for (const FontDef& f : pack.fonts) {
        std::string path = (std::filesystem::path(pack.dir) / f.file).lexically_normal().string();
        if (!registeredFiles().insert(path).second) continue;
        if (FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(path.c_str()))) added = true;
    }
    // A font map made before these files were added must read the
    // configuration again to see them.
    if (added && fontMapSlot() && PANGO_IS_FC_FONT_MAP(fontMapSlot()))
        pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMapSlot()));
}

PangoFontMap* textFontMap() {
    PangoFontMap*& map = fontMapSlot();
    if (!map) map = pango_cairo_font_map_new();
    return map;
}

PangoContext* newTextContext() {
    PangoContext* ctx = pango_font_map_create_context(textFontMap());
    cairo_font_options_t* opts = cairo_font_options_create();
    cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(ctx, opts);
    cairo_font_options_destroy(opts);
    pango_context_set_round_glyph_positions(ctx, FALSE);
    return ctx;
}

void setTextStyle(PangoLayout* layout, const TextStyle& style, double wrapWidth) {
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, style.font.c_str());
    pango_font_description_set_absolute_size(desc, style.size * PANGO_SCALE);
    pango_font_description_set_weight(desc, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_alignment(layout, style.align == TextAlign::Centre  ? PANGO_ALIGN_CENTER
                                       : style.align == TextAlign::Right ? PANGO_ALIGN_RIGHT
                                                                         : PANGO_ALIGN_LEFT);
    if (wrapWidth > 0) {
        pango_layout_set_width(layout, static_cast<int>(wrapWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    } else {
        pango_layout_set_width(layout, -1);
    }
}

}  // namespace lp
