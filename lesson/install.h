#pragma once
#include "runtime/stage.h"

namespace lp::lesson {

// Attaches every frame action of the lesson player: pages, tracks, the
// pause timer, the lesson menu and the titles.
void install(Stage& stage);

}  // namespace lp::lesson
