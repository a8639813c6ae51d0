#pragma once
// The shell's operations other sections use: the playing speed one step
// slower or faster, stopping at the ends (the keys [ and ]).

#include "runtime/stage.h"

namespace lp::shell {

void slower(Stage& stage);
void faster(Stage& stage);

}  // namespace lp::shell
