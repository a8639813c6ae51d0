/*
 * Steps the stage's playing speed through kPlayingSpeeds; the stage holds the speed, and a
 * listener derives the control's frame from it, so the setters leave the clip alone.
 */
#include "shell/speed_control.h"

#include <algorithm>

#include "runtime/playing_speed.h"
#include "shell/operations.h"
#include "shell/paths.h"

namespace lp::shell {

namespace {

// The index of the speed in force among the offered ones (0 when it is none).
std::size_t current(const Stage& s) {
    auto it = std::find(kPlayingSpeeds.begin(), kPlayingSpeeds.end(), s.playingSpeed());
    return it == kPlayingSpeeds.end() ? 0 : static_cast<std::size_t>(it - kPlayingSpeeds.begin());
}

void show(Stage& s) { s.at(paths::speedb).stopAt(static_cast<int>(current(s)) + 1); }

void onSpeedClick(Clip& c) {
    Stage& s = c.stage();
    s.setPlayingSpeed(kPlayingSpeeds[(current(s) + 1) % kPlayingSpeeds.size()]);
}

}  // namespace

// Clamps where the click wraps: from index 2 of three, min(3, 2) stays at 2.
void slower(Stage& s) { s.setPlayingSpeed(kPlayingSpeeds[std::min(current(s) + 1, kPlayingSpeeds.size() - 1)]); }
// The index is unsigned, so 0 - 1 would wrap far past the array.
void faster(Stage& s) { s.setPlayingSpeed(kPlayingSpeeds[current(s) == 0 ? 0 : current(s) - 1]); }

void installSpeedControl(Stage& stage) {
    stage.addFrameAction("/", 1, [](Clip& root) {
        Stage& s = root.stage();
        s.at(paths::speedb).on(Event::Click, "speed", onSpeedClick);
        s.onPlayingSpeed("showSpeed", [&s] { show(s); });
        // A speed set before the listener was registered still needs showing.
        show(s);
    });
}

}  // namespace lp::shell
