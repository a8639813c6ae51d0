/*
 * Turns clips, timelines and sound into JSON for the script's commands. One table of property
 * names and readers serves both the full dump of a clip and the lookup of a single property, so
 * the two agree on what a clip has. A reader that returns null means the clip lacks that property;
 * the label is the exception, where null is itself the value.
 */
#include "platform/script/clip_json.h"

#include <set>
#include <string_view>

namespace lp {

using nlohmann::json;

namespace {

// The properties `print` shows of a clip, in its order; each reads one.
using Reader = json (*)(const Clip&);
struct Property {
    const char* name;
    Reader read;
};
constexpr Property kProperties[] = {
    {"frame", [](const Clip& c) { return json(c.currentFrame()); }},
    {"frames", [](const Clip& c) { return json(c.totalFrames()); }},
    {"label",
     [](const Clip& c) {
         const std::string& label = c.currentLabel();
         return label.empty() ? json(nullptr) : json(label);
     }},
    {"playing", [](const Clip& c) { return json(c.isPlaying()); }},
    {"visible", [](const Clip& c) { return json(c.visible()); }},
    {"handCursor", [](const Clip& c) { return json(c.handCursor() || c.def().kind == SymbolKind::Button); }},
    {"colour",
     [](const Clip& c) {
         const ColourTransform& t = c.colourTransform();
         // Each inner pair starts with a string, so nlohmann::json builds an object here and not
         // an array of arrays.
         return json{{"rm", t.rm}, {"gm", t.gm}, {"bm", t.bm}, {"am", t.am},
                     {"ro", t.ro}, {"go", t.go}, {"bo", t.bo}, {"ao", t.ao}};
     }},
    {"text", [](const Clip& c) { return c.def().kind == SymbolKind::TextField ? json(c.text()) : json(); }},
    {"value", [](const Clip& c) { return c.def().kind == SymbolKind::Slider ? json(c.value()) : json(); }},
};

}  // namespace

json clipJson(const Stage& stage, const std::string& path) {
    json j;
    j["path"] = path;
    const Clip* c = stage.find(path);
    j["exists"] = c != nullptr;
    if (!c) return j;
    for (const Property& p : kProperties)
        if (json v = p.read(*c); !v.is_null() || std::string_view(p.name) == "label") j[p.name] = std::move(v);
    return j;
}

std::optional<json> clipProperty(const Stage& stage, const std::string& path, std::string_view property) {
    // Answered ahead of the table, as path and exists have a value even where there is no clip.
    if (property == "path") return json(path);
    const Clip* c = stage.find(path);
    if (property == "exists") return json(c != nullptr);
    if (!c) return std::nullopt;
    for (const Property& p : kProperties) {
        if (property != p.name) continue;
        json v = p.read(*c);
        // Keeps in step with clipJson, which leaves out the same nulls.
        if (v.is_null() && property != "label") return std::nullopt;
        return v;
    }
    return std::nullopt;
}

json timelineJson(const Stage& stage, const Clip& clip) {
    // Made an object at once, so that a timeline without labels prints {} and not null.
    json labels = json::object();
    for (const auto& [name, frame] : clip.def().labels) labels[name] = frame;
    // The set sorts and drops duplicates: stop frames 5 and 1 with actions on 5 and 9 give
    // [1,5,9].
    std::set<int> actions(clip.def().stopFrames.begin(), clip.def().stopFrames.end());
    if (const FrameActions* fa = stage.actionsFor(clip.path()))
        for (const auto& [frame, list] : fa->byFrame)
            if (!list.empty() && frame >= 1 && frame <= clip.totalFrames()) actions.insert(frame);
    return {{"frames", clip.totalFrames()}, {"labels", labels}, {"actions", json(actions)}};
}

json soundJson(const Stage& stage, const std::function<bool(const Clip&)>& heard) {
    json sounding = json::array();
    for (const Clip* t : stage.tracks()) {
        if (!heard(*t)) continue;
        // Frames count from 1, so frame 1 is at 0 seconds and, at 25 frames a second, frame 51 is
        // at 2.
        sounding.push_back({{"path", t->path()}, {"seconds", (t->currentFrame() - 1) / stage.fps()}});
    }
    return {{"sound", {{"volume", stage.soundTransform().volume}, {"sounding", sounding}}}};
}

}  // namespace lp
