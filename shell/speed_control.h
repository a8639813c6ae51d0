#pragma once
// The speed control of the main control bar: 100 %, 85 % or 70 %, one frame
// of the control a speed. A click takes the next speed down (after the
// slowest, back to full speed); the keys [ and ] go slower and faster.
// However the speed changes (the control, a key, the command line, a
// script), the control shows the speed in force.

#include "runtime/stage.h"

namespace lp::shell {

void installSpeedControl(Stage& stage);

}  // namespace lp::shell
