#pragma once
#include "runtime/stage.h"

namespace lp::lesson {

// Attaches the page action of each of txtcon's 282 pages.
void installSentencePages(Stage& stage);

}  // namespace lp::lesson
