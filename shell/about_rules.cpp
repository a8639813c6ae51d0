// The rules the about panel and the outside links keep: aboutt is a
// closable panel with a page on its open frame, its openers are on the root
// scene from their wiring frames, and the pack holds a web address for each
// link.

#include <algorithm>

#include "runtime/printable.h"
#include "runtime/web_address.h"
#include "shell/about_panel.h"
#include "shell/about_table.h"

namespace lp::shell {

void checkAboutPanel(CourseCheck& check) {
    if (!check.root()) return;
    check.pathExists(about::paths::aboutt);
    check.pathExists(about::paths::exitt3);
    check.onRootFrames(about::kOpener.name, about::kOpener.frame, kMainScreen, "");
    check.takesClicks(about::kOpener.name);
    checkClosablePanel(check, aboutPanel());
    if (const SymbolDef* s = check.clip(about::paths::aboutt); s && about::kOpen <= s->frames) {
        const bool page = std::any_of(s->items.begin(), s->items.end(), [](const Item& it) {
            return it.from <= about::kOpen && about::kOpen <= it.to && it.name != about::paths::closeControl;
        });
        if (!page) check.add(about::paths::aboutt, about::kOpen, "open frame shows no page beside its close control");
    }
    for (const about::Link& link : about::kLinks) {
        check.onRootFrames(link.control.name, link.control.frame, kMainScreen, "");
        check.takesClicks(link.control.name);
        auto url = check.pack().settings.find(link.setting);
        if (url == check.pack().settings.end())
            check.add(link.control.name, 0,
                      std::string("opens the setting ") + link.setting + ", which the pack lacks");
        else if (std::string why = webAddressFault(url->second); !why.empty())
            check.add(link.control.name, 0,
                      std::string("opens the setting ") + link.setting + " = '" + shownText(url->second) +
                          "', which the player does not open: " + why);
    }
}

}  // namespace lp::shell
