#pragma once
// The pointer: fed with moves, presses and releases at stage coordinates
// (a mouse or a finger), it finds the control under it and turns the
// changes into the runtime's pointer events through the Stage: roll over /
// out when the control under the pointer changes, mouse over / out also when
// the part under the pointer changes within one control, a click on release
// over the control that was pressed. It sets the button looks (up, over,
// down) and drags a pressed slider's thumb.
//
// It keeps no bare pointers across dispatches: a control is remembered with
// its path and looked up again, since a handler or a tick may discard it.

#include <optional>
#include <string>

#include "runtime/hit_test.h"
#include "runtime/stage.h"

namespace lp {

enum class CursorKind { Arrow, Hand, Text };

class Pointer {
public:
    explicit Pointer(Stage& stage) : stage_(stage) {}
    Pointer(const Pointer&) = delete;
    Pointer& operator=(const Pointer&) = delete;

    void move(Point p);
    // Returns what lies under the point (for the player's own use: focusing a
    // text field); the events have been delivered by then.
    Hit press(Point p);
    void release(Point p);
    // The pointer left the stage (it left the window, a finger was lifted):
    // the control under it rolls out. A press stays held.
    void leave();
    // The picture may have changed under a pointer standing still (after the
    // ticks of a frame): hit-tests again at the last position.
    void refresh();

    // The control under the pointer and the one being pressed, if they still
    // exist.
    Clip* over() const { return alive(over_); }
    Clip* pressed() const { return alive(pressed_); }
    bool inside() const { return inside_; }
    Point position() const { return pos_; }

    // The cursor for what lies under the pointer: a hand over buttons and
    // over clips used as buttons (and what they contain) and over sliders, a
    // text cursor over an input field.
    CursorKind cursor() const;

private:
    struct Tracked {
        Clip* clip = nullptr;
        std::string path;
    };
    static Tracked track(Clip* c) { return c ? Tracked{c, c->path()} : Tracked{}; }
    Clip* alive(const Tracked& t) const;
    void update(Point p, bool drag);
    void setOver(Clip* c, int part);

    Stage& stage_;
    Tracked over_, pressed_, dragging_;
    int part_ = -1;
    Point pos_;
    bool inside_ = false;
};

}  // namespace lp
