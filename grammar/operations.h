#pragma once
// The grammar section's shared operation: stop all narration. Defined once
// here; the stages and the grammar exit use it.

#include "runtime/stage.h"

namespace lp::grammar {

// Each of the eight narration clips stops on its idle frame 1, in the
// table's order, and falls silent; the lesson tracks are not touched.
void stopAllNarration(Stage& stage);

}  // namespace lp::grammar
