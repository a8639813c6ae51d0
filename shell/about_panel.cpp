/*
 * Hooks the about panel and the outside links to the root scene through frame actions, so each
 * click handler is attached when the root reaches the control's frame.
 */
#include "shell/about_panel.h"

#include "shell/about_table.h"

namespace lp::shell {

const ClosablePanel& aboutPanel() {
    // The 0 names no close-end frame: past frame 17 no further stop is added, and the tick wraps
    // the last frame to 1, where the rest stop holds the panel.
    static const ClosablePanel panel{
        about::paths::aboutt, about::paths::closeControl, about::kRest, about::kOpen, {{about::kOpen, 0, {}}}};
    return panel;
}

namespace {

void onAbout(Clip& c) { c.stage().at(about::paths::aboutt).playFrom(about::kOpenFrom); }

// Opens the address the pack holds under the link's setting; the browser
// is left to report whether the page opened.
void openLink(Clip& c, const about::Link& link) {
    Stage& s = c.stage();
    auto url = s.pack().settings.find(link.setting);
    if (url == s.pack().settings.end() || url->second.empty()) {
        s.warn(std::string(link.control.name) + " opens nothing: the pack has no setting " + link.setting);
        return;
    }
    s.host().openUrl(url->second, about::kLinkTarget);
}

}  // namespace

void installAboutPanel(Stage& stage) {
    installClosablePanel(stage, aboutPanel());
    stage.addFrameAction("/", about::kOpener.frame, [](Clip& root) {
        root.stage().at(about::kOpener.name).on(Event::Click, "openAbout", onAbout);
    });
    // kLinks lasts as long as the program, so the handlers can keep references to its entries.
    for (const about::Link& link : about::kLinks)
        stage.addFrameAction("/", link.control.frame, [&link](Clip& root) {
            root.stage().at(link.control.name).on(Event::Click, "openLink", [&link](Clip& c) { openLink(c, link); });
        });
}

}  // namespace lp::shell
