#include "sections.h"

#include "install.h"
#include "startup.h"

namespace lp {

void installSections(Stage& stage) {
    shell::installRootScene(stage);
    lesson::install(stage);
}

}  // namespace lp
