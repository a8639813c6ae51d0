#include <algorithm>

#include "keys/key_table.h"
#include "keys/section.h"
#include "lesson/operations.h"
#include "lesson/paths.h"
#include "runtime/click_reach.h"
#include "shell/operations.h"

namespace lp::keys {

bool isLive(const Clip* control) {
    if (!control || !control->exists() || !control->hasHandlers(Event::Click)) return false;
    // The walk starts at the control itself and climbs to the root, since one hidden or
    // pointer-blind holder puts the control out of reach.
    for (const Clip* c = control; c; c = c->parent()) {
        if (!c->visible() || !c->takesPointer()) return false;
        if (c->placement() && !c->placement()->pointer) return false;
    }
    return true;
}

namespace {

// A key for a control acts only where a click could: the control is live
// and nothing drawn over it takes the point first.
bool reachable(const Stage& s, const char* path) {
    const Clip* c = s.find(path);
    return isLive(c) && clickReaches(s, *c);
}

// The click the pointer would deliver, if it could reach the control.
void clickIfReachable(Stage& s, const char* path) {
    if (reachable(s, path)) s.click(*s.find(path));
}

bool standsOpen(const Stage& s, const EscapePanel& p) {
    const Clip* panel = s.find(p.panel);
    if (!panel) return false;
    // Without open frames the panel passes by existing; the live test in closeOpenPanel then
    // decides.
    if (p.openFrames[0] == 0) return true;
    // A playing panel may only be passing through an open frame.
    if (panel->isPlaying()) return false;
    return std::find(p.openFrames.begin(), p.openFrames.end(), panel->currentFrame()) != p.openFrames.end();
}

// The place of a root child in the root scene's stacking: later is on top.
std::ptrdiff_t depthOf(const Stage& s, const char* rootChild) {
    const auto& kids = s.root().children();
    auto it = std::find_if(kids.begin(), kids.end(), [&](const auto& k) { return k->name() == rootChild; });
    return it - kids.begin();
}

// Escape: the close control of the topmost panel that stands open and
// whose close control is live; none: nothing. The panel on top is closed
// whatever stands over its close control.
void closeOpenPanel(Stage& s) {
    const EscapePanel* top = nullptr;
    for (const EscapePanel& p : kEscapePanels) {
        if (!standsOpen(s, p) || !isLive(s.find(p.closeControl))) continue;
        if (!top || depthOf(s, p.panel) > depthOf(s, top->panel)) top = &p;
    }
    if (top) s.click(*s.find(top->closeControl));
}

void press(Stage& s, const KeyBinding& k) {
    switch (k.action) {
        case KeyAction::Click:
            clickIfReachable(s, k.control);
            break;
        case KeyAction::PlayOrPause:
            // Space plays the lesson the learner sees: in the intro, before
            // the sentence pages come, there is none yet (the play control
            // itself still answers a click there).
            if (lesson::lessonRunning(s))
                clickIfReachable(s, kPauseControl);
            else if (s.find(lesson::paths::txtcon))
                clickIfReachable(s, kPlayControl);
            break;
        case KeyAction::CloseOpenPanel:
            closeOpenPanel(s);
            break;
        case KeyAction::FullScreen:
            s.host().toggleFullScreen();
            break;
        case KeyAction::Slower:
            if (reachable(s, k.control)) shell::slower(s);
            break;
        case KeyAction::Faster:
            if (reachable(s, k.control)) shell::faster(s);
            break;
    }
}

}  // namespace

void install(Stage& stage) {
    stage.addFrameAction("/", 1, [](Clip& root) {
        Stage& s = root.stage();
        // The handler keeps a reference to the stage, so it must not outlive it.
        s.onKeyDown("learnerKeys", [&s](KeyEvent& e) {
            for (const KeyBinding& k : kKeys)
                if (e.name == k.key) press(s, k);
        });
    });
}

}  // namespace lp::keys
