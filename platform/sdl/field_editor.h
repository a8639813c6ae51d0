#pragma once
// The focused input field of the real window: focus by press, the caret and
// selection by pointer and keys, typing, the clipboard, the caret's blink.
// Only one field is focused at a time; a field the content discards loses
// the focus.

#include <SDL.h>

#include <chrono>
#include <string>

#include "platform/render/renderer.h"
#include "platform/sdl/text_edit.h"
#include "runtime/hit_test.h"
#include "runtime/stage.h"

namespace lp {

class FieldEditor {
public:
    // The stage whose fields are edited and the renderer that knows where
    // each character of a field is drawn.
    void attach(Stage& stage, Renderer& renderer) {
        stage_ = &stage;
        renderer_ = &renderer;
    }

    // A press on an input field focuses it with the caret under the
    // pointer (shift extends the selection); a press anywhere else takes
    // the focus away.
    void press(const Hit& hit, Point p, bool shift);
    void drag(Point p);  // selection by drag, while a press that focused goes on
    void release(Point p);

    // A key while a field is focused: the field's editing keys, Enter
    // submits. True when a field is focused: it keeps the key from the
    // system's key handlers.
    bool key(const SDL_Keysym& k);
    void typed(const char* text);

    // Adopts the field's text as the content left it; drops the focus of a
    // field that was discarded.
    void sync();
    EditView view() const;
    Clip* focused() const;

private:
    void focus(Clip& field);
    void blur();
    void moveCaretTo(Point p, bool extend);

    using SteadyClock = std::chrono::steady_clock;
    Stage* stage_ = nullptr;
    Renderer* renderer_ = nullptr;
    struct Tracked {
        Clip* clip = nullptr;
        std::string path;
    } field_;
    TextEdit edit_;
    SteadyClock::time_point caretSince_;  // the caret shows from here, then blinks
    bool selecting_ = false;
};

}  // namespace lp
