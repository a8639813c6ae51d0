#include "runtime/clip.h"

#include <algorithm>
#include <cassert>

#include "runtime/stage.h"
#include "runtime/tween.h"

namespace lp {

namespace {
const SymbolDef& nullSymbol() {
    static const SymbolDef def = [] {
        SymbolDef d;
        d.name = "(none)";
        return d;
    }();
    return def;
}

// The frame a new instance of def stands on.
int creationFrame(const SymbolDef& def) {
    assert(def.startFrame >= 1 && def.startFrame <= def.frames && "the loader checks the start frame");
    return def.startFrame >= 1 && def.startFrame <= def.frames ? def.startFrame : 1;
}
}  // namespace

Clip::Clip(Stage& stage, const SymbolDef& def, std::string name, Clip* parent, const Item* placement)
    : stage_(&stage), def_(&def), name_(std::move(name)), parent_(parent), placement_(placement) {
    frame_ = creationFrame(def);
    playing_ = def.kind == SymbolKind::Clip && !def.startsStopped && !isStopFrame(frame_);
    text_ = def.field.text;
    value_ = def.slider.value;
}

Clip::Clip(NullTag) : def_(&nullSymbol()), alive_(false), null_(true) {}

// The subtree goes one clip at a time, so that its depth costs no call depth.
Clip::~Clip() {
    std::vector<std::unique_ptr<Clip>> doomed = std::move(children_);
    while (!doomed.empty()) {
        std::unique_ptr<Clip> c = std::move(doomed.back());
        doomed.pop_back();
        for (auto& k : c->children_) doomed.push_back(std::move(k));
        c->children_.clear();
    }
}

Clip& Clip::null() {
    static Clip n{NullTag{}};
    return n;
}

std::string Clip::path() const {
    if (null_) return "(none)";
    if (!parent_) return "/";
    std::vector<const Clip*> chain;
    for (const Clip* c = this; c->parent_; c = c->parent_) chain.push_back(c);
    std::string p;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!p.empty()) p += '/';
        p += (*it)->name_;
    }
    return p;
}

Clip* Clip::child(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Clip* Clip::find(std::string_view rel) const {
    const Clip* c = this;
    while (!rel.empty() && c) {
        if (rel.front() == '/') {
            rel.remove_prefix(1);
            continue;
        }
        std::size_t slash = rel.find('/');
        std::string_view part = rel.substr(0, slash);
        c = c->child(part);
        rel = slash == std::string_view::npos ? std::string_view() : rel.substr(slash + 1);
    }
    return const_cast<Clip*>(c);
}

std::optional<int> Clip::resolve(const FrameRef& ref) const {
    if (const int* n = std::get_if<int>(&ref.v)) {
        if (*n >= 1 && *n <= def_->frames) return *n;
        return std::nullopt;
    }
    const auto& label = std::get<std::string>(ref.v);
    auto it = def_->labels.find(label);
    if (it == def_->labels.end()) return std::nullopt;
    return it->second;
}

bool Clip::resolveOrWarn(const FrameRef& ref, const char* op, int& out) const {
    auto f = resolve(ref);
    if (!f) {
        std::string what = std::holds_alternative<int>(ref.v) ? "frame " + std::to_string(std::get<int>(ref.v))
                                                              : "label \"" + std::get<std::string>(ref.v) + "\"";
        stage_->warn(path() + ": " + op + " names " + what + ", which this clip does not have");
        return false;
    }
    out = *f;
    return true;
}

void Clip::touch() { touchedTick_ = stage_->tickSerial_; }

void Clip::setPlaying(bool p) {
    playing_ = p;
    if (p && !inPlayList_) stage_->addPlaying(this);
}

void Clip::newSoundEpoch() { soundEpoch_ = ++stage_->soundEpochs_; }

void Clip::markChanged(bool selfShown) {
    // Only a change that can be seen makes the stage draw again: one inside
    // a hidden clip still bumps the serials, for the renderer's caches.
    bool seen = selfShown || visible_;
    for (Clip* c = this; c; c = c->parent_) {
        ++c->serial_;
        if (c != this && !c->visible_) seen = false;
    }
    if (seen) stage_->bumpDraw();
}

void Clip::play() {
    if (!alive_ || def_->kind != SymbolKind::Clip) return;
    if (!playing_) {
        newSoundEpoch();
        setPlaying(true);
    }
}

void Clip::stop() {
    if (!alive_) return;
    touch();
    if (playing_) {
        newSoundEpoch();
        playing_ = false;
    }
}

void Clip::playFrom(const FrameRef& ref) {
    int f = 0;
    if (!alive_ || !resolveOrWarn(ref, "play from", f)) return;
    Stage::Scope scope(*stage_);  // clips that the jump discards outlive its actions
    touch();
    newSoundEpoch();
    setPlaying(def_->kind == SymbolKind::Clip);
    if (f != frame_) enterFrame(f);
}

void Clip::stopAt(const FrameRef& ref) {
    int f = 0;
    if (!alive_ || !resolveOrWarn(ref, "stop at", f)) return;
    Stage::Scope scope(*stage_);
    touch();
    newSoundEpoch();
    playing_ = false;
    if (f != frame_) enterFrame(f);
}

void Clip::stepForward() {
    if (!alive_) return;
    Stage::Scope scope(*stage_);
    touch();
    if (playing_) newSoundEpoch();
    playing_ = false;
    if (frame_ < def_->frames) {
        newSoundEpoch();
        enterFrame(frame_ + 1);
    }
}

void Clip::stepBack() {
    if (!alive_) return;
    Stage::Scope scope(*stage_);
    touch();
    if (playing_) newSoundEpoch();
    playing_ = false;
    if (frame_ > 1) {
        newSoundEpoch();
        enterFrame(frame_ - 1);
    }
}

void Clip::setVisible(bool v) {
    if (!alive_ || visible_ == v) return;
    visible_ = v;
    markChanged(true);
}

void Clip::setColourTransform(const ColourTransform& t) {
    if (!alive_) return;
    if (colour_ == t) return;
    colour_ = t;
    markChanged();
}

void Clip::setHandCursor(bool on) {
    if (alive_) handCursor_ = on;
}

void Clip::setButtonState(ButtonState s) {
    if (!alive_ || buttonState_ == s) return;
    buttonState_ = s;
    // A button and a slider's thumb look different under the pointer.
    if (def_->kind == SymbolKind::Button || def_->kind == SymbolKind::Slider) markChanged();
}

void Clip::on(Event e, HandlerKey key, Handler h) {
    if (!alive_) return;
    for (const auto& r : handlers_)
        if (r.event == e && r.key == key) return;
    handlers_.push_back({e, std::string(key), std::move(h)});
}

bool Clip::hasHandlers(Event e) const {
    return std::any_of(handlers_.begin(), handlers_.end(), [e](const Registered& r) { return r.event == e; });
}

bool Clip::isControl() const {
    if (def_->kind != SymbolKind::Clip) return def_->kind != SymbolKind::TextField || def_->field.input;
    return handCursor_ || std::any_of(handlers_.begin(), handlers_.end(), [](const Registered& r) {
               return r.event != Event::ThumbDrag && r.event != Event::Submit;
           });
}

void Clip::fire(Event e) {
    if (!alive_) return;
    Stage::Scope scope(*stage_);
    std::size_t n = handlers_.size();
    for (std::size_t i = 0; i < n && alive_; ++i) {
        if (handlers_[i].event != e) continue;
        Handler fn = handlers_[i].fn;  // a handler may register others meanwhile
        fn(*this);
    }
}

void Clip::setText(std::string t) {
    if (!alive_ || t == text_) return;
    text_ = std::move(t);
    markChanged();
}

void Clip::setValue(double v) {
    if (!alive_) return;
    const SliderDef& s = def_->slider;
    v = std::clamp(v, std::min(s.min, s.max), std::max(s.min, s.max));
    if (v == value_) return;
    value_ = v;
    markChanged();
}

void Clip::dragTo(double v) {
    if (!alive_) return;
    setValue(v);
    fire(Event::ThumbDrag);
}

bool Clip::isStopFrame(int f) const { return std::binary_search(def_->stopFrames.begin(), def_->stopFrames.end(), f); }

// Entering a frame: a content stop halts the clip at once, the children of
// the frame are made and run their actions, then the frame's own actions run,
// all of them in the order they were added, even when an earlier one moved
// the clip (only the clip's discarding ends them). A child's action that
// moves the clip on before the frame's actions begin means the clip no
// longer stands there: those actions are skipped, as the frame it moved to
// has run its own.
void Clip::enterFrame(int f) {
    if (!alive_) return;
    int old = frame_;
    frame_ = f;
    const std::uint64_t mine = ++enterSerial_;
    if (isStopFrame(f) && playing_) {
        newSoundEpoch();
        playing_ = false;
    }
    if (stage_->lookId(*def_, old) != stage_->lookId(*def_, f)) markChanged();
    std::vector<Clip*> created;
    syncChildren(created);
    for (Clip* c : created)
        if (c->alive_) c->runInitialActions();
    if (!alive_ || enterSerial_ != mine) return;  // a child's action moved us on
    runAction(f);
}

void Clip::syncChildren(std::vector<Clip*>& created) {
    bool changed = false;
    for (auto& c : children_) {
        if (!activeOn(*c->placement_, frame_)) {
            c->discard();
            stage_->discarded(std::move(c));
            changed = true;
        }
    }
    std::erase_if(children_, [](const std::unique_ptr<Clip>& c) { return !c; });
    const auto& items = def_->items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (!it.isChild() || !activeOn(it, frame_)) continue;
        auto pos = std::find_if(children_.begin(), children_.end(),
                                [&](const std::unique_ptr<Clip>& c) { return c->depth_ >= static_cast<int>(i); });
        if (pos != children_.end() && (*pos)->depth_ == static_cast<int>(i)) continue;
        const SymbolDef* sym = stage_->pack_.symbol(it.symbol);
        assert(sym && "the loader checks every symbol reference");
        if (!sym) continue;
        auto child = stage_->create(*sym, it.name, this, &it);
        child->depth_ = static_cast<int>(i);
        created.push_back(child.get());
        children_.insert(pos, std::move(child));
        changed = true;
    }
    if (changed) markChanged();
}

// The children of a clip just made, themselves without children yet: the
// stage's creation walk gives them theirs.
void Clip::makeChildren(std::vector<Clip*>& made) {
    const auto& items = def_->items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (!it.isChild() || !activeOn(it, frame_)) continue;
        const SymbolDef* sym = stage_->pack_.symbol(it.symbol);
        assert(sym && "the loader checks every symbol reference");
        if (!sym) continue;
        auto child = std::make_unique<Clip>(*stage_, *sym, it.name, this, &it);
        child->depth_ = static_cast<int>(i);
        made.push_back(child.get());
        children_.push_back(std::move(child));
    }
    if (!made.empty()) markChanged();
}

// A new clip's first entry, into the frame it was created on: the same rule
// as enterFrame, innermost children first. It runs once: children that a
// move made have run theirs already; a clip that a sibling's action moved on
// before its turn (or that its own children moved on) runs only the frames
// it was moved to. The walk keeps its own stack, as the creation does.
void Clip::runInitialActions() {
    struct Step {
        Clip* clip;
        std::uint64_t mine;  // 0 unless moved since creation
        std::vector<Clip*> kids;
        std::size_t next = 0;
    };
    std::vector<Step> stack;
    auto enter = [&stack](Clip* c) {
        if (c->entered_) return;
        c->entered_ = true;
        Step s{c, c->enterSerial_, {}};
        s.kids.reserve(c->children_.size());
        for (auto& k : c->children_) s.kids.push_back(k.get());
        stack.push_back(std::move(s));
    };
    enter(this);
    while (!stack.empty()) {
        Step& top = stack.back();
        if (top.next < top.kids.size()) {
            Clip* k = top.kids[top.next++];
            if (k->alive_) enter(k);
            continue;
        }
        Clip* c = top.clip;
        const std::uint64_t mine = top.mine;
        stack.pop_back();
        if (!c->alive_ || mine != 0 || c->enterSerial_ != mine) continue;
        c->runAction(c->frame_);
    }
}

// The actions of frame f, in the order they were added.
void Clip::runAction(int f) {
    if (!alive_ || !actions_) return;
    auto it = actions_->byFrame.find(f);
    if (it == actions_->byFrame.end()) return;
    for (const FrameAction& a : it->second) {
        if (!alive_) return;
        a(*this);
    }
}

void Clip::discard() {
    std::vector<Clip*> todo{this};
    while (!todo.empty()) {
        Clip* c = todo.back();
        todo.pop_back();
        c->alive_ = false;
        if (c->isTrack()) std::erase(stage_->tracks_, c);
        for (auto& k : c->children_) todo.push_back(k.get());
    }
}

}  // namespace lp
