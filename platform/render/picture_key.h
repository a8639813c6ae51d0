#pragma once
// A 64-bit key of what a frame of the stage draws: for every clip drawn,
// its placement, alpha and colour transform and what its kind shows (the
// items on its frame with their resolved placements, a button's look, a
// field's text, a slider's value). Two frames with the same key draw the
// same pixels, so a frame whose clips moved through equal keys (a tween
// between two equal keyframes, a timeline holding a pose) is not drawn or
// presented again. The edited field's caret is compared on its own.

#include <cstdint>

#include "runtime/stage.h"

namespace lp {

std::uint64_t pictureKey(const Stage& stage);

}  // namespace lp
