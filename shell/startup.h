#pragma once
// The root scene: the set-up on frame 1, the wiring frames of the intro, the
// stop on the main screen, the application handlers and the exit button.

#include "runtime/stage.h"

namespace lp::shell {

void installRootScene(Stage& stage);

}  // namespace lp::shell
