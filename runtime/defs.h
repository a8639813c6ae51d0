#pragma once
// Plain data that describes a course pack once it is loaded: the stage, the
// symbols (timelines, buttons, text fields, sliders) and what they draw.
// Filled by the content loader, read by the runtime and the renderer.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace lp {

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Colour&) const = default;
};

// Where an item stands on one frame: position, scale and alpha. Keys are
// tweened linearly between their frames.
struct Keyframe {
    int frame = 1;
    double x = 0, y = 0;
    double scaleX = 1, scaleY = 1;
    double alpha = 1;
};

struct RectGraphic {
    double width = 0, height = 0, radius = 0;
    Colour fill{};
    std::optional<Colour> stroke;
    double strokeWidth = 0;
};

struct ImageGraphic {
    std::string file;  // relative to the pack's folder; PNG or SVG
    double width = 0, height = 0;
};

enum class TextAlign { Left, Centre, Right };

struct TextStyle {
    std::string font;  // family name of one of the pack's fonts
    double size = 24;
    bool bold = false;
    Colour colour{0, 0, 0, 255};
    TextAlign align = TextAlign::Left;
    double width = 0, height = 0;  // the wrap box
};

struct TextGraphic {
    std::string text;
    TextStyle style;
};

using Graphic = std::variant<RectGraphic, ImageGraphic, TextGraphic>;

// One entry of a display list: a graphic or a named child, shown on the frames
// from..to of its timeline. Entries draw in list order, first at the bottom.
struct Item {
    int from = 1, to = 1;
    std::vector<Keyframe> keys;  // at least one, sorted by frame
    bool pointer = true;         // false: the pointer passes through
    // A child placement has a name and a symbol; otherwise it is a graphic.
    std::string name;
    std::string symbol;
    Graphic graphic;
    bool isChild() const { return !symbol.empty(); }
};

enum class SymbolKind { Clip, Button, TextField, Slider };

struct ButtonLooks {
    std::vector<Item> up, over, down;
};

struct TextFieldDef {
    bool input = false;
    TextStyle style;
    std::string text;
    std::optional<Colour> background;
};

struct SliderDef {
    double min = 0, max = 1, value = 0;
    double width = 200, height = 24;
    Colour track{200, 200, 200, 255}, fill{80, 80, 80, 255}, thumb{255, 255, 255, 255};
};

struct SymbolDef {
    std::string name;
    std::string file;  // the pack file it came from, for messages
    SymbolKind kind = SymbolKind::Clip;
    int frames = 1;
    std::map<int, std::string> labelsByFrame;       // frame -> label, for the labelled frames only
    std::map<std::string, int> labels;              // label -> frame
    std::map<std::string, std::vector<int>> marks;  // named frame sets, e.g. "cue"
    std::vector<int> stopFrames;                    // content-level stops: the clip halts on entering them
    // A new instance stands on startFrame, stopped when startsStopped, and
    // runs that frame's actions; otherwise it plays from frame 1.
    bool startsStopped = false;
    int startFrame = 1;
    std::string sound;  // id of the sound locked to this timeline, if any
    std::vector<Item> items;
    ButtonLooks looks;
    TextFieldDef field;
    SliderDef slider;

    // The label of `frame`; empty when it has none.
    const std::string& labelOf(int frame) const {
        static const std::string none;
        auto it = labelsByFrame.find(frame);
        return it == labelsByFrame.end() ? none : it->second;
    }
};

struct SoundDef {
    std::string id;
    std::string file;  // relative to the pack's folder
};

struct FontDef {
    std::string family;
    std::string file;
    bool bold = false;
};

struct StageDef {
    int width = 1920, height = 1080;
    double fps = 24;
    Colour background{30, 42, 68, 255};
};

// A sentence's melody as the course build measured it: the speaker's pitch
// in Hz every `hop` seconds from the start of the sentence's clip (0: not
// voiced), and where each of its words begins, in seconds.
struct MelodyWord {
    std::string text;
    double seconds = 0;
};
struct MelodyDef {
    std::string file;  // relative to the pack's folder
    double hop = 0.01;
    std::vector<double> hz;
    std::vector<MelodyWord> words;
};

struct PackDef {
    std::string dir;  // the pack's folder, absolute
    StageDef stage;
    std::vector<FontDef> fonts;
    std::map<std::string, std::string> settings;
    std::map<std::string, SoundDef> sounds;
    std::map<std::string, SymbolDef> symbols;
    std::map<int, MelodyDef> melodies;  // by page number
    std::string root;

    const SymbolDef* symbol(const std::string& n) const {
        auto it = symbols.find(n);
        return it == symbols.end() ? nullptr : &it->second;
    }
};

}  // namespace lp
