#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace lp {

class Clip;

// Submit: Enter pressed in a focused input field (delivered to the field only).
enum class Event : std::uint8_t { Click, RollOver, RollOut, MouseOver, MouseOut, ThumbDrag, Submit, Count };

const char* eventName(Event e);

// A handler is identified by the name its registrant gives it: registering
// the same name again for the same event on the same control has no
// further effect, whether the handler is a function or a lambda.
using HandlerKey = std::string_view;
using Handler = std::function<void(Clip& control)>;

// A frame action runs each time its clip's playhead enters its frame.
using FrameAction = std::function<void(Clip& self)>;

struct KeyEvent {
    std::string name;  // "back", "escape", "a", ...
    bool defaultPrevented = false;
    void preventDefault() { defaultPrevented = true; }
};
using KeyHandler = std::function<void(KeyEvent&)>;
using AppHandler = std::function<void()>;

// The global sound transform: volume 0 (silent) to 1 (full), pan -1..1.
struct SoundTransform {
    double volume = 1;
    double pan = 0;
};

}  // namespace lp
