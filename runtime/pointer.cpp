/*
 * Each call that brings a point goes through update(), which drags a held slider, hit-tests and
 * passes the result to setOver(), where over_ and part_ change and the roll and mouse events go
 * out. press() and release() wrap that step with pressed_ and dragging_. Handlers may run during
 * these steps, so remembered clips are read back through alive().
 */
#include "runtime/pointer.h"

namespace lp {

Clip* Pointer::alive(const Tracked& t) const {
    if (!t.clip) return nullptr;
    Clip* c = stage_.find(t.path);
    // The remembered address is only compared until the lookup confirms it, so a discarded clip is
    // never followed.
    return c == t.clip && c->exists() ? c : nullptr;
}

void Pointer::setOver(Clip* c, int part) {
    Clip* old = alive(over_);
    if (old == c) {
        bool moved = c && part != part_;
        part_ = part;
        if (!moved) return;
        stage_.mouseOut(*c);
        if (alive(over_) == c) stage_.mouseOver(*c);
        return;
    }
    // Taken before the roll-out, while c can still give its path.
    Tracked next = track(c);
    over_ = {};
    part_ = -1;
    if (old) {
        old->setButtonState(ButtonState::Up);
        stage_.rollOut(*old);
    }
    c = alive(next);  // a roll-out handler may have discarded it
    if (!c) return;
    over_ = next;
    part_ = part;
    c->setButtonState(alive(pressed_) == c ? ButtonState::Down : ButtonState::Over);
    stage_.rollOver(*c);
}

void Pointer::update(Point p, bool drag) {
    pos_ = p;
    inside_ = true;
    // press() and refresh() pass drag as false, so a tick under a still pointer leaves the
    // slider's value alone.
    if (Clip* s = drag ? alive(dragging_) : nullptr) {
        auto local = toLocal(*s, p);
        double v = local ? sliderValueAt(s->def().slider, local->x) : s->value();
        if (v != s->value()) s->dragTo(v);
    }
    Hit h = hitTest(stage_, p);
    setOver(h.control, h.part);
}

void Pointer::move(Point p) { update(p, true); }

Hit Pointer::press(Point p) {
    update(p, false);
    Clip* c = alive(over_);
    pressed_ = track(c);
    dragging_ = {};
    if (c) {
        c->setButtonState(ButtonState::Down);
        if (c->def().kind == SymbolKind::Slider) {
            // A press anywhere on the slider brings the thumb there and
            // starts a drag.
            dragging_ = pressed_;
            auto local = toLocal(*c, p);
            c->dragTo(local ? sliderValueAt(c->def().slider, local->x) : c->value());
        }
    }
    return hitTest(stage_, p);
}

void Pointer::release(Point p) {
    update(p, true);
    // Looked up after update(), whose handlers may have discarded the control; both states are
    // cleared before the click, so its handlers find nothing pressed.
    Clip* pressed = alive(pressed_);
    pressed_ = {};
    dragging_ = {};
    if (!pressed) return;
    bool over = alive(over_) == pressed;
    pressed->setButtonState(over ? ButtonState::Over : ButtonState::Up);
    if (over) stage_.click(*pressed);
}

void Pointer::leave() {
    inside_ = false;
    setOver(nullptr, -1);
}

void Pointer::refresh() {
    if (inside_) update(pos_, false);
}

CursorKind Pointer::cursor() const {
    Clip* c = over();
    if (!c) return CursorKind::Arrow;
    // The walk up the parents comes first, so an input field inside a button shows the hand.
    for (const Clip* k = c; k; k = k->parent())
        if (k->def().kind == SymbolKind::Button || k->handCursor()) return CursorKind::Hand;
    if (c->def().kind == SymbolKind::Slider) return CursorKind::Hand;  // its thumb is there to be dragged
    if (c->def().kind == SymbolKind::TextField && c->def().field.input) return CursorKind::Text;
    return CursorKind::Arrow;
}

}  // namespace lp
