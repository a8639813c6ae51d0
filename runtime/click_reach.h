#pragma once
// Whether a click on a control would land on it: a key that stands for a
// control acts only where the pointer could have clicked that control, so
// nothing drawn over it (a panel, a section covering the screen) is reached
// through.

#include "runtime/clip.h"
#include "runtime/stage.h"

namespace lp {

// True when a click at the centre of what `control` draws would reach it
// (the hit test finds it, or a control inside it, whose click goes on up to
// it), or, that centre falling in a gap or under something else, a click at
// the centre of one of the things it draws. False when it draws nothing
// that takes the pointer.
bool clickReaches(const Stage& stage, const Clip& control);

}  // namespace lp
