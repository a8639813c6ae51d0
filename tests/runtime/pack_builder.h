#pragma once
// Small packs built in code for the runtime's tests and benchmarks: symbols
// with a number of frames, labels and items on frame ranges, without the
// content loader.

#include <algorithm>
#include <string>
#include <utility>

#include "runtime/defs.h"

namespace lp::test {

// Edits one symbol of a PackBuilder's pack. The reference stays valid while
// more symbols are added (the pack keeps them in a std::map).
class SymbolBuilder {
public:
    explicit SymbolBuilder(SymbolDef& def) : def_(def) {}

    SymbolBuilder& label(const std::string& name, int frame) {
        def_.labels[name] = frame;
        def_.labelsByFrame[frame] = name;
        return *this;
    }
    // A named child of the symbol `symbol`, placed on frames from..to.
    SymbolBuilder& child(std::string name, std::string symbol, int from, int to) {
        Item it;
        it.from = from;
        it.to = to;
        it.keys.push_back(Keyframe{from});
        it.name = std::move(name);
        it.symbol = std::move(symbol);
        def_.items.push_back(std::move(it));
        return *this;
    }
    // A child shown on every frame of this timeline.
    SymbolBuilder& child(std::string name, std::string symbol) {
        return child(std::move(name), std::move(symbol), 1, def_.frames);
    }
    // A rectangle shown on frames from..to, moving from x0 to x1 over them.
    SymbolBuilder& shape(int from, int to, double x0 = 0, double x1 = 0) {
        Item it;
        it.from = from;
        it.to = to;
        it.keys.push_back(Keyframe{from, x0});
        if (x1 != x0) it.keys.push_back(Keyframe{to, x1});
        RectGraphic rect;
        rect.width = rect.height = 10;
        it.graphic = rect;
        def_.items.push_back(std::move(it));
        return *this;
    }
    SymbolBuilder& stopped() {
        def_.startsStopped = true;
        return *this;
    }
    // Created stopped on `frame` rather than on frame 1.
    SymbolBuilder& stoppedAt(int frame) {
        def_.startsStopped = true;
        def_.startFrame = frame;
        return *this;
    }
    // A content stop: the clip halts on entering `frame`.
    SymbolBuilder& stopsOn(int frame) {
        def_.stopFrames.push_back(frame);
        std::sort(def_.stopFrames.begin(), def_.stopFrames.end());
        return *this;
    }
    SymbolBuilder& sound(std::string id) {
        def_.sound = std::move(id);
        return *this;
    }
    SymbolBuilder& slider(double min, double max, double value) {
        def_.slider.min = min;
        def_.slider.max = max;
        def_.slider.value = value;
        return *this;
    }
    SymbolBuilder& text(std::string t) {
        def_.field.text = std::move(t);
        return *this;
    }
    SymbolDef& def() { return def_; }

private:
    SymbolDef& def_;
};

class PackBuilder {
public:
    // Adds (or replaces) a symbol of `frames` frames without labels or items.
    SymbolBuilder symbol(const std::string& name, int frames = 1, SymbolKind kind = SymbolKind::Clip) {
        SymbolDef& d = pack.symbols[name];
        d = SymbolDef{};
        d.name = name;
        d.file = "test";
        d.kind = kind;
        d.frames = frames;
        if (kind == SymbolKind::TextField || kind == SymbolKind::Slider) d.startsStopped = true;
        return SymbolBuilder(d);
    }
    // Adds the root scene's symbol.
    SymbolBuilder root(const std::string& name, int frames = 1) {
        pack.root = name;
        return symbol(name, frames);
    }

    PackDef pack;
};

}  // namespace lp::test
