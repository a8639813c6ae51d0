#pragma once
// The about panel aboutt (the symbol about_panel): the page of
// course/about.txt on a cream panel that slides in and out on the panel's
// frames, with its close control exitt3.

#include "tools/coursebuild/course_sources.h"
#include "tools/coursebuild/symbols.h"

namespace cb {

// Adds about_panel and the symbols it uses to `symbols`; throws SourceError
// when about.txt is wrong or its text does not fit the panel.
void aboutPanelSymbols(const Course& course, Json& symbols);

}  // namespace cb
