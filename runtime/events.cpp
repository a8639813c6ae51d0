/*
 * Maps each event to a string literal, so the returned pointer stays valid for the whole run and
 * needs no freeing.
 */
#include "runtime/events.h"

namespace lp {

const char* eventName(Event e) {
    switch (e) {
        case Event::Click:
            return "click";
        case Event::RollOver:
            return "rollOver";
        case Event::RollOut:
            return "rollOut";
        case Event::MouseOver:
            return "mouseOver";
        case Event::MouseOut:
            return "mouseOut";
        case Event::ThumbDrag:
            return "thumbDrag";
        case Event::Submit:
            return "submit";
        case Event::Count:
            break;
    }
    // Reached for Count and for values outside the enum.
    return "?";
}

}  // namespace lp
