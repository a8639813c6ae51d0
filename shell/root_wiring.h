#pragma once
// The controls of the main control bar that the root scene wires, each on
// the root frame where it first appears, with the click handler it gets.

#include <array>

#include "runtime/events.h"
#include "shell/control_bar.h"
#include "shell/paths.h"
#include "shell/root_scene.h"

namespace lp::shell {

struct WiredClick {
    RootControl control;
    const char* key;  // the handler's key: registering it again does nothing
    void (*handler)(Clip&);
};

void onExit(Clip&);

inline constexpr std::array<WiredClick, 17> kRootClicks{{
    {{paths::playb, 1}, "play", onPlay},
    {{paths::stopb, 1}, "stop", onStop},
    {{paths::puseb, 1}, "pause", onPause},
    {{paths::nextb, 1}, "next", onNext},
    {{paths::prevb, 1}, "prev", onPrev},
    {{paths::replayb, 1}, "replay", onReplay},
    {{paths::clock, 1}, "togglePauseSelector", onClock},
    {{paths::pervl, 1}, "lessonMovieBack", onLessonMovieBack},
    {{paths::nextl, 1}, "lessonMovieForward", onLessonMovieForward},
    {{paths::exitb, 1}, "exit", onExit},
    {{paths::orangecolor, 1}, "orange", onOrange},
    {{paths::bluecolor, 1}, "blue", onBlue},
    {{paths::witecolor, 1}, "white", onWhite},
    {{paths::color, 1}, "toggleSwatches", onColourToggle},
    {{paths::s1a, 12}, "toggleText", onTextToggle},
    {{paths::movieClip_5, 83}, "pauseLonger", onPauseLonger},
    {{paths::movieClip_6, 83}, "pauseShorter", onPauseShorter},
}};

// Hidden on frame 1 (and shown by their toggles later): the pause selector's
// arrows and the colour swatches; the selector itself is hidden with them.
inline constexpr std::array<const char*, 5> kHiddenAtStart{paths::movieClip_5, paths::movieClip_6, paths::orangecolor,
                                                           paths::witecolor, paths::bluecolor};

}  // namespace lp::shell
