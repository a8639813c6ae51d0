#include "runtime/stage.h"

#include <algorithm>

#include "runtime/tween.h"

namespace lp {

namespace {
std::string_view trimPath(std::string_view p) {
    while (!p.empty() && p.front() == '/') p.remove_prefix(1);
    while (!p.empty() && p.back() == '/') p.remove_suffix(1);
    return p;
}

// The chain of sibling depths from the root down to c: the clip's place in
// a pre-order walk of the tree.
void treeKey(const Clip* c, std::vector<int>& out) {
    out.clear();
    for (; c->parent(); c = c->parent()) out.push_back(c->depth());
    std::reverse(out.begin(), out.end());
}
}  // namespace

Stage::Stage(const PackDef& pack, Host& host) : pack_(pack), host_(host) {}

Stage::~Stage() {
    if (root_) root_->discard();
    graveyard_.clear();
}

void Stage::addFrameAction(std::string_view path, int frame, FrameAction action) {
    actions_[std::string(trimPath(path))].byFrame[frame].push_back(std::move(action));
}

const FrameActions* Stage::actionsFor(std::string_view path) const {
    auto it = actions_.find(std::string(trimPath(path)));
    return it == actions_.end() ? nullptr : &it->second;
}

// Makes the clip and the subtree of its first frame. The walk keeps its own
// stack, so the depth of the tree costs no call depth; clips are registered
// in pre-order (a parent before its children, siblings bottom first).
std::unique_ptr<Clip> Stage::create(const SymbolDef& def, std::string name, Clip* parent, const Item* placement) {
    auto top = std::make_unique<Clip>(*this, def, std::move(name), parent, placement);
    std::vector<Clip*> todo{top.get()};
    std::vector<Clip*> made;
    while (!todo.empty()) {
        Clip* c = todo.back();
        todo.pop_back();
        c->newSoundEpoch();  // a clip made afresh starts its sound anew
        c->actions_ = actionsFor(c->parent_ ? c->path() : "");
        registered(c);
        made.clear();
        c->makeChildren(made);
        todo.insert(todo.end(), made.rbegin(), made.rend());
    }
    return top;
}

void Stage::registered(Clip* c) {
    if (c->isTrack()) tracks_.push_back(c);
    if (c->playing_) addPlaying(c);
}

// A one-frame clip plays but never moves, so it stays out of the list the
// tick walks: static art is mostly one-frame clips, and a tick must not cost
// more for every one of them.
void Stage::addPlaying(Clip* c) {
    if (c->inPlayList_ || c->def_->frames <= 1) return;
    c->inPlayList_ = true;
    playing_.push_back(c);
}

void Stage::discarded(std::unique_ptr<Clip> owner) { graveyard_.push_back(std::move(owner)); }

void Stage::flush() {
    if (graveyard_.empty()) return;
    std::erase_if(playing_, [](Clip* c) { return !c->alive_; });
    graveyard_.clear();
}

void Stage::start() {
    if (root_) return;
    const SymbolDef* def = pack_.symbol(pack_.root);
    if (!def) return;  // the loader guarantees a root symbol
    Scope scope(*this);
    root_ = create(*def, "", nullptr, nullptr);
    root_->runInitialActions();
}

// The tick. Every clip that is playing when the tick begins advances one
// frame, exactly once; clips are visited in tree order: a parent before its
// children, siblings bottom first (the order they are drawn in). A clip that
// a jump or stop reached earlier in this tick (from a frame action or a
// handler) is skipped: the command already decided where it stands. A clip
// that starts to play during the tick, or is created during it, first moves
// on the next tick. Only the playing clips are visited, so the cost grows
// with the clips that play, not with the clips that exist.
void Stage::tick() {
    if (!root_) return;
    Scope scope(*this);
    ++tickSerial_;
    std::vector<Clip*>& due = due_;
    due.clear();
    std::erase_if(playing_, [&](Clip* c) {
        if (c->alive_ && c->playing_) {
            due.push_back(c);
            return false;
        }
        c->inPlayList_ = false;
        return true;
    });
    if (due.size() > 1) {
        auto& keyed = keyed_;
        keyed.resize(due.size());
        for (std::size_t i = 0; i < due.size(); ++i) {
            treeKey(due[i], keyed[i].first);
            keyed[i].second = due[i];
        }
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < due.size(); ++i) due[i] = keyed[i].second;
    }
    for (Clip* c : due) {
        if (!c->alive_ || !c->playing_ || c->touchedTick_ == tickSerial_) continue;
        int frames = c->def_->frames;
        if (frames <= 1) continue;
        if (c->frame_ == frames) {
            c->newSoundEpoch();  // the sound jumps back with the wrap
            c->enterFrame(1);
        } else {
            c->enterFrame(c->frame_ + 1);
        }
    }
}

Clip* Stage::find(std::string_view path) const {
    if (!root_) return nullptr;
    return root_->find(trimPath(path));
}

Clip& Stage::at(std::string_view path) const {
    Clip* c = find(path);
    if (c) return *c;
    warn("no clip at " + std::string(path));
    return Clip::null();
}

const SymbolDef* Stage::symbolAt(std::string_view path) const {
    const SymbolDef* def = pack_.symbol(pack_.root);
    path = trimPath(path);
    while (def && !path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SymbolDef* next = nullptr;
        for (const Item& it : def->items)
            if (it.isChild() && it.name == part) {
                next = pack_.symbol(it.symbol);
                break;
            }
        def = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return def;
}

void Stage::onActivate(HandlerKey key, AppHandler h) {
    for (auto& n : activate_)
        if (n.key == key) return;
    activate_.push_back({std::string(key), std::move(h)});
}

void Stage::onDeactivate(HandlerKey key, AppHandler h) {
    for (auto& n : deactivate_)
        if (n.key == key) return;
    deactivate_.push_back({std::string(key), std::move(h)});
}

void Stage::onKeyDown(HandlerKey key, KeyHandler h) {
    for (auto& n : keyDown_)
        if (n.key == key) return;
    keyDown_.push_back({std::string(key), std::move(h)});
}

void Stage::onPlayingSpeed(HandlerKey key, AppHandler h) {
    for (auto& n : speedChange_)
        if (n.key == key) return;
    speedChange_.push_back({std::string(key), std::move(h)});
}

void Stage::setPlayingSpeed(double speed) {
    if (speed == speed_) return;
    speed_ = speed;
    Scope scope(*this);
    for (std::size_t i = 0; i < speedChange_.size(); ++i) {
        AppHandler fn = speedChange_[i].fn;
        fn();
    }
}

void Stage::activate() {
    Scope scope(*this);
    for (std::size_t i = 0; i < activate_.size(); ++i) {
        AppHandler fn = activate_[i].fn;
        fn();
    }
}

void Stage::deactivate() {
    Scope scope(*this);
    for (std::size_t i = 0; i < deactivate_.size(); ++i) {
        AppHandler fn = deactivate_[i].fn;
        fn();
    }
}

bool Stage::keyDown(std::string_view name) {
    Scope scope(*this);
    KeyEvent ev{std::string(name)};
    for (std::size_t i = 0; i < keyDown_.size(); ++i) {
        KeyHandler fn = keyDown_[i].fn;
        fn(ev);
    }
    return ev.defaultPrevented;
}

void Stage::click(Clip& control) {
    if (!control.exists()) return;
    Scope scope(*this);
    std::vector<Clip*> chain;
    for (Clip* c = &control; c; c = c->parent_) chain.push_back(c);
    for (Clip* c : chain)
        if (c->alive_) c->fire(Event::Click);
}

// One dispatch for both events: a mouse-over handler may discard the control,
// which must stay allocated for the roll-over that follows.
void Stage::rollOver(Clip& control) {
    Scope scope(*this);
    mouseOver(control);
    control.fire(Event::RollOver);
}

void Stage::rollOut(Clip& control) {
    Scope scope(*this);
    mouseOut(control);
    control.fire(Event::RollOut);
}

void Stage::mouseOver(Clip& control) { control.fire(Event::MouseOver); }
void Stage::mouseOut(Clip& control) { control.fire(Event::MouseOut); }
void Stage::submit(Clip& field) { field.fire(Event::Submit); }

int Stage::lookId(const SymbolDef& def, int frame) {
    if (frame < 1 || frame > def.frames) return -1;
    auto [it, fresh] = lookRuns_.try_emplace(&def);
    std::vector<LookRun>& runs = it->second;
    if (fresh) {
        // A frame begins a new look where an item comes or goes, and on every
        // frame a tween moves an item that stays.
        std::vector<std::pair<int, int>> spans;
        for (const Item& item : def.items) {
            if (item.from > 1) spans.emplace_back(item.from, item.from);
            if (item.to < def.frames) spans.emplace_back(item.to + 1, item.to + 1);
            if (item.keys.size() > 1) {
                int a = std::max(item.from + 1, item.keys.front().frame + 1);
                int b = std::min(item.to, item.keys.back().frame);
                if (a <= b) spans.emplace_back(a, b);
            }
        }
        std::sort(spans.begin(), spans.end());
        int count = 0;
        for (const auto& [a, b] : spans) {
            if (!runs.empty() && a <= runs.back().last + 1) {
                if (b > runs.back().last) {
                    count += b - runs.back().last;
                    runs.back().last = b;
                }
                continue;
            }
            runs.push_back({a, b, count});
            count += b - a + 1;
        }
    }
    auto after = std::upper_bound(runs.begin(), runs.end(), frame, [](int f, const LookRun& r) { return f < r.first; });
    if (after == runs.begin()) return 1;
    const LookRun& r = *std::prev(after);
    return 1 + r.before + std::min(frame, r.last) - r.first + 1;
}

void Stage::warn(std::string msg) const { host_.contentWarning(msg); }

}  // namespace lp
