#include "platform/script/clip_json.h"

#include <set>

namespace lp {

using nlohmann::json;

json clipJson(const Stage& stage, const std::string& path) {
    json j;
    j["path"] = path;
    const Clip* c = stage.find(path);
    j["exists"] = c != nullptr;
    if (!c) return j;
    j["frame"] = c->currentFrame();
    j["frames"] = c->totalFrames();
    const std::string& label = c->currentLabel();
    j["label"] = label.empty() ? json(nullptr) : json(label);
    j["playing"] = c->isPlaying();
    j["visible"] = c->visible();
    j["handCursor"] = c->handCursor() || c->def().kind == SymbolKind::Button;
    const ColourTransform& t = c->colourTransform();
    j["colour"] = {{"rm", t.rm}, {"gm", t.gm}, {"bm", t.bm}, {"am", t.am},
                   {"ro", t.ro}, {"go", t.go}, {"bo", t.bo}, {"ao", t.ao}};
    if (c->def().kind == SymbolKind::TextField) j["text"] = c->text();
    if (c->def().kind == SymbolKind::Slider) j["value"] = c->value();
    return j;
}

json timelineJson(const Stage& stage, const Clip& clip) {
    json labels = json::object();
    for (const auto& [name, frame] : clip.def().labels) labels[name] = frame;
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
        sounding.push_back({{"path", t->path()}, {"seconds", (t->currentFrame() - 1) / stage.fps()}});
    }
    return {{"sound", {{"volume", stage.soundTransform().volume}, {"sounding", sounding}}}};
}

}  // namespace lp
