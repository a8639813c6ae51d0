#pragma once
#include "runtime/stage.h"

namespace lp {

// Attaches every section's frame actions to the stage, before it starts.
void installSections(Stage& stage);

}  // namespace lp
