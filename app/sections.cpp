#include "app/sections.h"

#include "lesson/install.h"
#include "shell/startup.h"

namespace lp {

void installSections(Stage& stage) {
    shell::installRootScene(stage);
    lesson::install(stage);
}

}  // namespace lp
