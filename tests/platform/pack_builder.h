/*
 * Builds a PackDef from plain values, without reading a pack from disk. Shapes and children become
 * Items, clip gathers them into a symbol, and button, field and slider start from an empty clip
 * and change its kind. pack files the symbols under their names, and Running starts a stage on the
 * result. Children refer to symbols by name, so their order in the list does not matter, but one
 * has to be called "main".
 */
#pragma once
// Small course packs built in code for the pointer and picture tests: each
// test lays out just the shapes that show its point.

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/defs.h"
#include "runtime/host.h"
#include "runtime/stage.h"

namespace lp::test {

inline constexpr const char* kAndika = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf";

inline Item placed(Item it, double x, double y, double sx = 1, double sy = 1) {
    // Replaces all keyframes, so placing an item again drops its earlier position and any
    // animation. The final 1 is full opacity.
    it.keys = {Keyframe{1, x, y, sx, sy, 1}};
    return it;
}

inline Item rect(double x, double y, double w, double h, Colour fill, double radius = 0) {
    Item it{};
    it.graphic = RectGraphic{w, h, radius, fill, std::nullopt, 0};
    return placed(std::move(it), x, y);
}

inline Item image(double x, double y, double w, double h, std::string file) {
    Item it{};
    it.graphic = ImageGraphic{std::move(file), w, h};
    return placed(std::move(it), x, y);
}

inline Item child(std::string name, std::string symbol, double x = 0, double y = 0) {
    Item it{};
    it.name = std::move(name);
    it.symbol = std::move(symbol);
    return placed(std::move(it), x, y);
}

inline Item noPointer(Item it) {
    it.pointer = false;
    return it;
}

inline SymbolDef clip(std::string name, std::vector<Item> items, int frames = 1) {
    SymbolDef s;
    s.name = std::move(name);
    s.frames = frames;
    // A clip with several frames stays on its first one unless the test sets this to false.
    s.startsStopped = true;
    for (Item& it : items)
        if (it.from == 1 && it.to == 1) it.to = frames;
    s.items = std::move(items);
    return s;
}

inline SymbolDef button(std::string name, std::vector<Item> up, std::vector<Item> over = {},
                        std::vector<Item> down = {}) {
    SymbolDef s = clip(std::move(name), {});
    s.kind = SymbolKind::Button;
    s.looks = {std::move(up), std::move(over), std::move(down)};
    return s;
}

inline TextStyle style(double size, Colour colour, double w, double h) {
    TextStyle t;
    // Has to match the family name that pack registers.
    t.font = "Andika";
    t.size = size;
    t.colour = colour;
    t.width = w;
    t.height = h;
    return t;
}

inline SymbolDef field(std::string name, std::string text, TextStyle st, std::optional<Colour> bg = std::nullopt,
                       bool input = false) {
    SymbolDef s = clip(std::move(name), {});
    s.kind = SymbolKind::TextField;
    s.field.input = input;
    s.field.style = std::move(st);
    s.field.text = std::move(text);
    s.field.background = bg;
    return s;
}

inline SymbolDef slider(std::string name, double w, double h, double min, double max, double value) {
    SymbolDef s = clip(std::move(name), {});
    s.kind = SymbolKind::Slider;
    s.slider.width = w;
    s.slider.height = h;
    s.slider.min = min;
    s.slider.max = max;
    s.slider.value = value;
    return s;
}

// A pack with a root symbol "main" and the given symbols; the stage is
// width x height on a background colour, with the Andika font.
inline PackDef pack(std::vector<SymbolDef> symbols, int width = 200, int height = 100, Colour bg = {0, 0, 0, 255},
                    std::string dir = "") {
    PackDef p;
    p.dir = dir.empty() ? std::filesystem::temp_directory_path().string() : dir;
    p.stage.width = width;
    p.stage.height = height;
    p.stage.background = bg;
    p.fonts.push_back({"Andika", kAndika, false});
    for (SymbolDef& s : symbols) {
        // The key is copied first because the next call moves s, name included. If a name occurs
        // twice, emplace keeps the first symbol.
        std::string n = s.name;
        p.symbols.emplace(n, std::move(s));
    }
    p.root = "main";
    return p;
}

// A started stage on a pack that the fixture owns.
struct Running {
    explicit Running(PackDef p) : pack(std::move(p)), stage(std::make_unique<Stage>(pack, host)) { stage->start(); }
    Clip& at(const std::string& path) { return stage->at(path); }
    // Declared before stage, so that pack and host exist when the stage is built and are destroyed
    // after it.
    PackDef pack;
    NullHost host;
    std::unique_ptr<Stage> stage;
};

// An ARGB32 picture's pixel as straight colour.
inline Colour pixel(cairo_surface_t* s, int x, int y) {
    // Cairo requires a flush before the pixel data is read directly.
    cairo_surface_flush(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(d + y * cairo_image_surface_get_stride(s) + x * 4);
    auto a = static_cast<std::uint8_t>(p >> 24);
    auto un = [a](std::uint32_t v) {
        // Undoes the premultiplied alpha with rounding: v 64 at alpha 128 gives (16320 + 64) / 128
        // = 128. Alpha 0 yields 0 instead of a division by zero.
        return static_cast<std::uint8_t>(a == 0 ? 0 : std::min<std::uint32_t>(255, (v * 255 + a / 2) / a));
    };
    return {un((p >> 16) & 255), un((p >> 8) & 255), un(p & 255), a};
}

}  // namespace lp::test
