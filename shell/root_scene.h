#pragma once
// The root scene's shared facts under the shell's names (they live in
// content/root_scene.h, where the lesson player reads them too).

#include "content/root_scene.h"

namespace lp::shell {

using lp::kMainScreen;
using lp::RootControl;

}  // namespace lp::shell
