#include "tools/coursebuild/text_measure.h"

#include <pango/pangocairo.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/render/fonts.h"

namespace cb {
namespace {

struct Measurer {
    std::mutex lock;  // the build's workers may measure at once
    PangoContext* context = nullptr;
    PangoLayout* layout = nullptr;
    std::map<std::tuple<std::string, double, bool>, double> known;
};

Measurer& measurer() {
    static Measurer m;
    return m;
}

// The layout goes before the fonts are let go at exit (fonts.cpp does that
// in a sanitizer build, and cairo checks that no font is still held).
void dropLayout() {
    Measurer& m = measurer();
    if (m.layout) g_object_unref(m.layout);
    if (m.context) g_object_unref(m.context);
    m.layout = nullptr;
    m.context = nullptr;
}

}  // namespace

void useFonts(const std::string& fontDir) {
    lp::PackDef fonts;
    fonts.dir = fontDir;
    fonts.fonts = {{"Andika", "Andika-Regular.ttf", false}, {"Andika", "Andika-Bold.ttf", true}};
    std::lock_guard<std::mutex> hold(measurer().lock);
    lp::registerPackFonts(fonts);
}

double textWidth(const std::string& s, double size, bool bold) {
    Measurer& m = measurer();
    std::lock_guard<std::mutex> hold(m.lock);
    auto key = std::make_tuple(s, size, bold);
    if (auto it = m.known.find(key); it != m.known.end()) return it->second;
    if (!m.context) {
        m.context = lp::newTextContext();
        m.layout = pango_layout_new(m.context);
        std::atexit(dropLayout);
    }
    lp::TextStyle style;
    style.font = "Andika";
    style.size = size;
    style.bold = bold;
    lp::setTextStyle(m.layout, style, 0);
    pango_layout_set_text(m.layout, s.data(), static_cast<int>(s.size()));
    PangoRectangle logical;
    pango_layout_get_extents(m.layout, nullptr, &logical);
    const double w = static_cast<double>(logical.width) / PANGO_SCALE;
    m.known.emplace(std::move(key), w);
    return w;
}

}  // namespace cb
