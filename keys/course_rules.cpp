// What the keys need of the content: every control they click is there.

#include "keys/key_table.h"
#include "keys/section.h"

namespace lp::keys {

void checkCourse(CourseCheck& check) {
    for (const KeyBinding& k : kKeys)
        if (k.control) check.pathExists(k.control);
    check.pathExists(kPauseControl);
    check.pathExists(kPlayControl);
    for (const EscapePanel& p : kEscapePanels) check.pathExists(p.closeControl);
}

}  // namespace lp::keys
