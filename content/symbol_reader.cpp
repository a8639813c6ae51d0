/*
 * Turns the JSON of one symbol into a SymbolDef, refusing it at the first fault. The kind is
 * settled first, and it picks the method that reads the rest, since each kind accepts its own set
 * of keys. Clips and buttons share the readers for display lists, and text graphics and text
 * fields share the one for styles. Fonts, sounds and pictures are checked against the context
 * during reading, so its fonts and sounds must be complete by then. The symbols that children name
 * are merely recorded, and the caller must check that they exist.
 */
#include "content/symbol_reader.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <map>
#include <set>

namespace lp::content {

namespace {

// Written as "(1..40)", to end a message about a frame out of range.
std::string range(int lo, int hi) { return "(" + std::to_string(lo) + ".." + std::to_string(hi) + ")"; }

// Keeps references to the place and the context, so both must outlive it. Its methods fill parts
// of the SymbolDef that read owns and returns.
class SymbolReader {
public:
    SymbolReader(const Where& at, SymbolContext& ctx) : at_(at), ctx_(ctx) {}

    SymbolDef read(const Json& j) {
        SymbolDef s;
        s.name = at_.symbol;
        s.file = at_.file;
        // Read before the switch because the list of accepted keys, and so the ObjectReader,
        // depends on it.
        s.kind = readKind(j);
        switch (s.kind) {
            case SymbolKind::Clip:
                readClip(j, s);
                break;
            case SymbolKind::Button:
                readButton(j, s);
                break;
            case SymbolKind::TextField:
                readTextField(j, s);
                break;
            case SymbolKind::Slider:
                readSlider(j, s);
                break;
        }
        return s;
    }

private:
    SymbolKind readKind(const Json& j) {
        const Json* kind = nullptr;
        // The key is tested for first, because indexing a const object with a missing key is
        // undefined.
        if (j.is_object() && j.contains("kind")) kind = &j["kind"];
        if (!kind) {
            // Called for its refusal alone: a value that is not an object fails here, while an
            // object without a kind goes on to be a clip.
            asObject(at_, j, "");
            return SymbolKind::Clip;
        }
        const std::string& k = asString(at_, *kind, "kind");
        if (k == "clip") return SymbolKind::Clip;
        if (k == "button") return SymbolKind::Button;
        if (k == "text") return SymbolKind::TextField;
        if (k == "slider") return SymbolKind::Slider;
        fail(at_, "kind", quote(k) + " is not a kind of symbol (clip, button, text, slider)");
    }

    // A frame number that must lie in lo..hi; `span` says what that range is.
    int frameIn(const Json& j, std::string_view path, int lo, int hi, std::string_view span) {
        // A number written with a fraction part, even 3.0, is not an integer to the parser and is
        // refused.
        if (!j.is_number_integer()) fail(at_, path, "expected a frame number, found " + typeName(j));
        // Frames are positive, so a value beyond int64 is simply too large.
        bool huge = j.is_number_unsigned() && j.get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max();
        std::int64_t v = huge ? std::numeric_limits<std::int64_t>::max() : j.get<std::int64_t>();
        if (v < lo || v > hi) {
            // The fault's frame is an int in which 0 means none. With a range of 1..200, frame 300
            // is passed on as 300, while -4 is passed on as 0 and appears in the message text
            // alone.
            bool nameable = v >= 1 && v <= std::numeric_limits<int>::max();  // a frame the error can name
            fail(at_, path, "frame " + j.dump() + " lies outside " + std::string(span) + " " + range(lo, hi),
                 nameable ? static_cast<int>(v) : 0);
        }
        // The value lies within lo..hi by now, so it fits an int.
        return j.get<int>();
    }

    int timelineFrame(const Json& j, std::string_view path, int frames) {
        return frameIn(j, path, 1, frames, "the timeline");
    }

    // ---- clips -------------------------------------------------------------

    void readClip(const Json& j, SymbolDef& s) {
        ObjectReader r(
            at_, j, "",
            {"kind", "frames", "labels", "marks", "stops", "startsStopped", "startsStoppedAt", "sound", "items"});
        // Comes first because labels, marks, stops and items are checked against this length.
        // Without it the clip has one frame.
        s.frames = r.integer("frames", 1, kFramesMax, 1);
        s.startsStopped = r.boolean("startsStopped", false);
        // Must precede startsStoppedAt, which may name one of these labels.
        if (const Json* labels = r.find("labels")) readLabels(*labels, s);
        if (const Json* start = r.find("startsStoppedAt")) {
            // Refused even where startsStopped is false, since the mere presence of both keys is
            // what counts.
            if (r.has("startsStopped")) r.fail("startsStopped", "give startsStopped or startsStoppedAt, not both");
            s.startsStopped = true;
            s.startFrame = startFrame(*start, s);
        }
        if (const Json* marks = r.find("marks")) readMarks(*marks, s);
        if (const Json* stops = r.find("stops")) readStops(*stops, s);
        if (r.has("sound")) {
            s.sound = r.string("sound");
            // The loader later looks up the sound's length by this id and counts on its being
            // known.
            if (!ctx_.sounds.count(s.sound)) r.fail("sound", quote(s.sound) + " is not one of the pack's sounds");
        }
        if (const Json* items = r.find("items")) s.items = readItems(*items, "items", s.frames);
    }

    // The frame a new instance stands on: a frame number or one of the
    // timeline's labels.
    int startFrame(const Json& j, const SymbolDef& s) {
        // Fractions take this way too, so 2.5 is reported as a bad frame number and not as a bad
        // label.
        if (j.is_number()) return timelineFrame(j, "startsStoppedAt", s.frames);
        if (!j.is_string()) fail(at_, "startsStoppedAt", "expected a frame number or a label, found " + typeName(j));
        const std::string& label = j.get_ref<const std::string&>();
        auto it = s.labels.find(label);
        if (it == s.labels.end()) fail(at_, "startsStoppedAt", quote(label) + " is not a label of this timeline");
        // No range test is needed here, as readLabels has already checked the label's frame.
        return it->second;
    }

    void readLabels(const Json& j, SymbolDef& s) {
        for (const auto& [label, frame] : asObject(at_, j, "labels")) {
            if (label.empty()) fail(at_, "labels", "a label name is empty");
            int f = timelineFrame(frame, memberPath("labels", label), s.frames);
            // Creates an empty entry for a frame not seen before. Since empty label names are
            // refused above, text found here means that the frame already has a label.
            std::string& slot = s.labelsByFrame[f];
            if (!slot.empty())
                fail(at_, "labels",
                     "frame " + std::to_string(f) + " has two labels, " + quote(slot) + " and " + quote(label), f);
            slot = label;
            // The same pair is kept both ways round, by frame and by label, so a change to one map
            // must be made to the other.
            s.labels[label] = f;
        }
    }

    void readMarks(const Json& j, SymbolDef& s) {
        for (const auto& [name, list] : asObject(at_, j, "marks")) {
            std::string path = memberPath("marks", name);
            if (name.empty()) fail(at_, "marks", "a mark name is empty");
            // The entry exists before its list is read, so a mark with an empty list is kept as a
            // mark without frames.
            std::vector<int>& frames = s.marks[name];
            const auto& arr = asArray(at_, list, path);
            for (std::size_t i = 0; i < arr.size(); ++i) {
                int f = timelineFrame(arr[i], elementPath(path, i), s.frames);
                // Strictly increasing, so repeats fail as well: [3, 7] passes, while [7, 3] and
                // [3, 3] do not.
                if (!frames.empty() && f <= frames.back())
                    fail(at_, elementPath(path, i),
                         "frame " + std::to_string(f) + " does not follow frame " + std::to_string(frames.back()) +
                             "; the frames of a mark increase",
                         f);
                frames.push_back(f);
            }
        }
    }

    void readStops(const Json& j, SymbolDef& s) {
        const auto& arr = asArray(at_, j, "stops");
        // Stops, unlike marks, may be listed in any order. The map finds repeats and also sorts:
        // [9, 4] ends up as 4, 9 in stopFrames.
        std::map<int, std::size_t> seen;  // frame -> its first place in the list
        for (std::size_t i = 0; i < arr.size(); ++i) {
            int f = timelineFrame(arr[i], elementPath("stops", i), s.frames);
            if (!seen.emplace(f, i).second)
                fail(at_, elementPath("stops", i), "frame " + std::to_string(f) + " is listed twice", f);
        }
        for (const auto& [f, i] : seen) s.stopFrames.push_back(f);
    }

    // ---- display lists -----------------------------------------------------

    std::vector<Item> readItems(const Json& j, const std::string& path, int frames) {
        std::vector<Item> items;
        std::set<std::string> names;
        const auto& arr = asArray(at_, j, path);
        // Tested before any item is read, so an oversized list costs no picture checks.
        if (arr.size() > kItemsMax)
            fail(at_, path,
                 std::to_string(arr.size()) + " items; a display list holds at most " + std::to_string(kItemsMax));
        for (std::size_t i = 0; i < arr.size(); ++i) {
            std::string itemPath = elementPath(path, i);
            Item item = readItem(arr[i], itemPath, frames);
            // Names must differ across the whole list, even between children whose frame ranges do
            // not overlap. Graphics have no name and are left out.
            if (item.isChild() && !names.insert(item.name).second)
                fail(at_, memberPath(itemPath, "child"), "the name " + quote(item.name) + " is used twice in " + path);
            items.push_back(std::move(item));
        }
        return items;
    }

    Item readItem(const Json& j, const std::string& path, int frames) {
        ObjectReader r(at_, j, path,
                       {"frames", "x", "y", "scaleX", "scaleY", "alpha", "keys", "pointer", "child", "symbol", "rect",
                        "image", "text"});
        Item item;
        // Sets item.from and item.to, which the keyframes below are placed and checked against.
        readItemFrames(r, frames, item);
        // The item's own placement. It is the single keyframe when there are no keys, and
        // otherwise just the source of default values. Either way item.keys ends up with at least
        // one entry.
        Keyframe own{item.from,
                     r.number("x", -kPositionLimit, kPositionLimit, 0),
                     r.number("y", -kPositionLimit, kPositionLimit, 0),
                     r.number("scaleX", -kScaleLimit, kScaleLimit, 1),
                     r.number("scaleY", -kScaleLimit, kScaleLimit, 1),
                     r.number("alpha", 0, 1, 1)};
        if (const Json* keys = r.find("keys"))
            item.keys = readKeys(*keys, r.pathOf("keys"), own, item);
        else
            item.keys.push_back(own);
        item.pointer = r.boolean("pointer", true);
        readContent(r, item);
        return item;
    }

    void readItemFrames(const ObjectReader& r, int frames, Item& item) {
        const Json* j = r.find("frames");
        // Without the key, the item stays for the whole timeline.
        item.from = 1;
        item.to = frames;
        if (!j) return;
        std::string path = r.pathOf("frames");
        if (j->is_number()) {
            // A lone number n stands for the range n to n.
            item.from = item.to = timelineFrame(*j, path, frames);
            return;
        }
        if (!j->is_array() || j->size() != 2)
            fail(at_, path, "expected a frame number or [from, to], found " + typeName(*j));
        item.from = timelineFrame((*j)[0], elementPath(path, 0), frames);
        item.to = timelineFrame((*j)[1], elementPath(path, 1), frames);
        // [5, 5] is a range of one frame and passes; [8, 3] is refused.
        if (item.from > item.to)
            fail(at_, path, "the range [" + std::to_string(item.from) + ", " + std::to_string(item.to) + "] is empty",
                 item.from);
    }

    // A value missing from a key falls back on the item's own, not on the previous key's. With x
    // 10 on the item, a key at frame 1 with x 50 and a key at frame 20 without x, the second one
    // has x 10.
    std::vector<Keyframe> readKeys(const Json& j, const std::string& path, const Keyframe& own, const Item& item) {
        std::vector<Keyframe> keys;
        const auto& arr = asArray(at_, j, path);
        // Keeps the promise that an item has at least one keyframe.
        if (arr.empty()) fail(at_, path, "the list of keys is empty");
        for (std::size_t i = 0; i < arr.size(); ++i) {
            ObjectReader k(at_, arr[i], elementPath(path, i), {"frame", "x", "y", "scaleX", "scaleY", "alpha"});
            Keyframe key;
            // Keys must lie within the item's own frames, which may be narrower than the timeline.
            // The first key need not stand on the item's first frame.
            key.frame = frameIn(k.require("frame"), k.pathOf("frame"), item.from, item.to, "the item's frames");
            if (!keys.empty() && key.frame <= keys.back().frame)
                k.fail("frame",
                       "frame " + std::to_string(key.frame) + " does not follow the previous key's frame " +
                           std::to_string(keys.back().frame),
                       key.frame);
            key.x = k.number("x", -kPositionLimit, kPositionLimit, own.x);
            key.y = k.number("y", -kPositionLimit, kPositionLimit, own.y);
            key.scaleX = k.number("scaleX", -kScaleLimit, kScaleLimit, own.scaleX);
            key.scaleY = k.number("scaleY", -kScaleLimit, kScaleLimit, own.scaleY);
            key.alpha = k.number("alpha", 0, 1, own.alpha);
            keys.push_back(key);
        }
        return keys;
    }

    // What the item shows: exactly one of a child, a rectangle, a picture or
    // a text.
    void readContent(const ObjectReader& r, Item& item) {
        std::vector<std::string> found;
        // Either key counts as a child, so an item with only one of the two is taken for a child
        // that lacks the other, not for an item without content.
        if (r.has("child") || r.has("symbol")) found.push_back("child");
        for (const char* k : {"rect", "image", "text"})
            if (r.has(k)) found.push_back(k);
        if (found.empty()) r.fail("", "an item needs one of child, rect, image or text");
        // With three or more kinds present, the message still names just the first two found.
        if (found.size() > 1)
            r.fail("", "an item holds one of child, rect, image or text, not both " + found[0] + " and " + found[1]);
        const std::string& what = found[0];
        if (what == "child") {
            item.name = r.string("child");
            if (!isInstanceName(item.name))
                r.fail("child", quote(item.name) + " is not an instance name (letters, digits and _)");
            // Only emptiness is tested, because the symbol may not have been read yet; the pack
            // loader looks up the name once the symbols are in.
            item.symbol = r.string("symbol");
            if (item.symbol.empty()) r.fail("symbol", "the symbol name is empty");
        } else if (what == "rect") {
            item.graphic = readRect(r.require("rect"), r.pathOf("rect"));
        } else if (what == "image") {
            item.graphic = readImage(r.require("image"), r.pathOf("image"));
        } else {
            item.graphic = readTextGraphic(r.require("text"), r.pathOf("text"));
        }
    }

    RectGraphic readRect(const Json& j, const std::string& path) {
        ObjectReader r(at_, j, path, {"width", "height", "radius", "fill", "stroke", "strokeWidth"});
        RectGraphic g;
        g.width = r.number("width", 0, kSizeLimit);
        g.height = r.number("height", 0, kSizeLimit);
        g.radius = r.number("radius", 0, kSizeLimit, 0);
        g.fill = r.colour("fill", Colour{0, 0, 0, 255});
        g.stroke = r.optionalColour("stroke");
        // A stroke colour alone gives a line of width 1; without a colour the width defaults to 0.
        g.strokeWidth = r.number("strokeWidth", 0, kSizeLimit, g.stroke ? 1 : 0);
        return g;
    }

    ImageGraphic readImage(const Json& j, const std::string& path) {
        ObjectReader r(at_, j, path, {"file", "width", "height"});
        ImageGraphic g;
        g.file = r.string("file");
        // Both sides must be given for the picture's own size to be unneeded. If either is
        // missing, checkPicture is asked to find it.
        bool sized = r.has("width") && r.has("height");
        std::optional<PictureSize> own = ctx_.files.checkPicture(at_, r.pathOf("file"), g.file, !sized);
        // Each side defaults separately and the proportions are not kept: a picture of 400 by 300
        // with only width 200 given becomes 200 by 300.
        if (own) {
            g.width = r.number("width", 0, kSizeLimit, own->width);
            g.height = r.number("height", 0, kSizeLimit, own->height);
        } else {
            // Tested before the sides are read, so the message explains why they are needed here
            // though optional for other pictures.
            if (!r.has("width") || !r.has("height"))
                r.fail("", "the picture has no size of its own; give its width and height");
            g.width = r.number("width", 0, kSizeLimit);
            g.height = r.number("height", 0, kSizeLimit);
        }
        return g;
    }

    TextGraphic readTextGraphic(const Json& j, const std::string& path) {
        ObjectReader r(at_, j, path, {"text", "font", "size", "bold", "colour", "align", "width", "height"});
        TextGraphic g;
        // The item's "text" key holds an object, and the words themselves lie under a second
        // "text" key inside it.
        g.text = asText(r.where(), r.require("text"), r.pathOf("text"));
        g.style = readTextStyle(r);
        return g;
    }

    std::string checkedText(const ObjectReader& r, std::string_view key, std::string fallback) {
        const Json* j = r.find(key);
        // An absent key yields the fallback as it is; the check of asText applies to text from the
        // pack.
        return j ? asText(r.where(), *j, r.pathOf(key)) : fallback;
    }

    // The style keys lie directly in the caller's object, beside its other keys. A key added here
    // must also go into the key lists of readTextGraphic and readTextField.
    TextStyle readTextStyle(const ObjectReader& r) {
        TextStyle t;
        t.font = r.string("font");
        // Compares the family name alone, so bold text passes even where the pack lists just the
        // regular face of that family.
        bool known =
            std::any_of(ctx_.fonts.begin(), ctx_.fonts.end(), [&](const FontDef& f) { return f.family == t.font; });
        if (!known) r.fail("font", quote(t.font) + " is not a font family of the pack");
        // Here and for the colour, the default is the value a fresh TextStyle starts with.
        t.size = r.number("size", kFontSizeMin, kFontSizeMax, t.size);
        t.bold = r.boolean("bold", false);
        t.colour = r.colour("colour", t.colour);
        std::string align = r.string("align", "left");
        if (align == "left")
            t.align = TextAlign::Left;
        else if (align == "centre")
            t.align = TextAlign::Centre;
        else if (align == "right")
            t.align = TextAlign::Right;
        else
            r.fail("align", quote(align) + " is not an alignment (left, centre, right)");
        // The box of a text has no default, so both sides must be given.
        t.width = r.number("width", 0, kSizeLimit);
        t.height = r.number("height", 0, kSizeLimit);
        return t;
    }

    // ---- buttons, text fields, sliders -------------------------------------

    // Each look is a display list of one frame.
    void readButton(const Json& j, SymbolDef& s) {
        ObjectReader r(at_, j, "", {"kind", "up", "over", "down"});
        // The length of 1 limits any "frames" key inside a look to frame 1.
        s.looks.up = readItems(r.require("up"), "up", 1);
        // A look left out becomes a copy of the up look, so the three lists are filled even when
        // only "up" is given.
        s.looks.over = r.has("over") ? readItems(*r.find("over"), "over", 1) : s.looks.up;
        s.looks.down = r.has("down") ? readItems(*r.find("down"), "down", 1) : s.looks.up;
        // A look is a picture: it draws, it holds no clips of its own.
        for (const auto* look : {&s.looks.up, &s.looks.over, &s.looks.down})
            for (const Item& it : *look)
                if (it.isChild())
                    fail(at_, "up", "a button's looks cannot hold named children (" + quote(it.name) + ")");
    }

    void readTextField(const Json& j, SymbolDef& s) {
        ObjectReader r(
            at_, j, "",
            {"kind", "input", "text", "font", "size", "bold", "colour", "align", "width", "height", "background"});
        s.field.input = r.boolean("input", false);
        // The text may be left out and is then empty, unlike in a text graphic, where it is
        // required.
        s.field.text = checkedText(r, "text", "");
        s.field.style = readTextStyle(r);
        s.field.background = r.optionalColour("background");
    }

    void readSlider(const Json& j, SymbolDef& s) {
        ObjectReader r(at_, j, "",
                       {"kind", "min", "max", "value", "width", "height", "trackColour", "fillColour", "thumbColour"});
        SliderDef& d = s.slider;
        d.min = r.number("min", -kPositionLimit, kPositionLimit, 0);
        d.max = r.number("max", -kPositionLimit, kPositionLimit, 1);
        // Equal ends are refused too, so max - min is above zero in an accepted slider. Giving min
        // 1 and no max fails here, because max then defaults to 1.
        if (d.max <= d.min) r.fail("max", "the slider's max must be above its min");
        // Bounded by the ends just read, so it must follow them. With min 0 and max 10, a value of
        // 12 is out of range; without a value the slider starts at its min.
        d.value = r.number("value", d.min, d.max, d.min);
        // From here on the defaults are those a fresh SliderDef starts with.
        d.width = r.number("width", 0, kSizeLimit, d.width);
        d.height = r.number("height", 0, kSizeLimit, d.height);
        d.track = r.colour("trackColour", d.track);
        d.fill = r.colour("fillColour", d.fill);
        d.thumb = r.colour("thumbColour", d.thumb);
    }

    const Where& at_;
    SymbolContext& ctx_;
};

}  // namespace

bool isInstanceName(const std::string& name) {
    // The empty test is needed because all_of is true for an empty string. Taking the characters
    // as unsigned keeps bytes above 127 from reaching isalnum as negative numbers, which is
    // undefined. "box_2" passes and "box-2" does not.
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

// The reader lives just for this call, so the references it holds to at and ctx cannot outlast
// them.
SymbolDef readSymbol(const Where& at, const Json& j, SymbolContext& ctx) { return SymbolReader(at, ctx).read(j); }

}  // namespace lp::content
