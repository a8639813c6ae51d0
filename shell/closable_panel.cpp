/*
 * Turns a panel description into frame actions and click handlers on the stage, and checks a
 * course's clip against the same description. Reaching an open frame wires the close control and
 * stops the panel; the click then plays it on until a close-end or rest action stops it.
 */
#include "shell/closable_panel.h"

#include "shell/root_scene.h"

namespace lp::shell {

namespace {
std::string n(int v) { return std::to_string(v); }
}  // namespace

void wireCloseControl(Clip& panel, const ClosablePanel& def) {
    Clip& close = panel.stage().at(def.path + "/" + def.closeControl);
    close.setHandCursor(true);
    close.on(Event::RollOver, "hoverLook", [](Clip& c) { c.play(); });
    close.on(Event::MouseOut, "hoverLook", [](Clip& c) { c.play(); });
    // The handler outlives this call, so it copies the path and the frame, and looks the panel up
    // anew at each click.
    const std::string path = def.path;
    const std::optional<int> from = def.closeFrom;
    close.on(Event::Click, "closePanel", [path, from](Clip& c) {
        Clip& p = c.stage().at(path);
        from ? p.playFrom(*from) : p.play();
    });
}

void installClosablePanel(Stage& stage, const ClosablePanel& panel, FrameAction onOpen) {
    stage.addFrameAction(panel.path, panel.restStop, [](Clip& self) { self.stop(); });
    for (const PanelSegment& seg : panel.segments) {
        stage.addFrameAction(panel.path, seg.open, [panel, onOpen](Clip& self) {
            wireCloseControl(self, panel);
            self.stop();
            if (onOpen) onOpen(self);
        });
        if (seg.closeEnd)
            stage.addFrameAction(panel.path, seg.closeEnd, [label = seg.restLabel](Clip& self) { self.stopAt(label); });
    }
}

void checkClosablePanel(CourseCheck& check, const ClosablePanel& panel) {
    check.onRootFrames(panel.path, kMainScreen, kMainScreen, "the main screen, where it opens");
    const SymbolDef* s = check.clip(panel.path);
    if (!s) return;
    // rest is the frame before the opening frames under check, and moves on with the segments.
    // With rest 1 and open 17, frames 2 to 16 must hold no stop.
    int rest = panel.restStop;
    for (const PanelSegment& seg : panel.segments) {
        const int last = std::max({seg.open, seg.closeEnd, rest, panel.closeFrom.value_or(0)});
        // The later rules look at frames this clip would not have, so the check ends after this
        // report.
        if (last > s->frames) {
            check.add(panel.path, 0, "has " + n(s->frames) + " frames; its open and closing frames need " + n(last));
            return;
        }
        if (!seg.restLabel.empty()) {
            auto found = s->labels.find(seg.restLabel);
            if (found == s->labels.end())
                check.add(panel.path, 0, "has no rest label " + seg.restLabel);
            else
                rest = found->second;
        }
        const Item* close = CourseCheck::childItem(*s, panel.closeControl);
        // Asked once, at the first segment, so that a panel with several open frames does not
        // repeat the same finding.
        if (close && &seg == &panel.segments.front()) check.takesClicks(panel.path + "/" + panel.closeControl);
        if (!close || close->from > seg.open || close->to < seg.open)
            check.add(panel.path, seg.open, "must hold its close control " + panel.closeControl + " on its open frame");
        // A content stop between rest and open would hold the panel half open.
        for (int f = rest + 1; f < seg.open; ++f)
            if (CourseCheck::stopsOn(*s, f))
                check.add(panel.path, f, "stops on an opening frame, before its open frame " + n(seg.open));
        if (seg.closeEnd)
            for (int f = seg.open + 1; f < seg.closeEnd; ++f)
                if (CourseCheck::stopsOn(*s, f))
                    check.add(panel.path, f, "stops on a closing frame, before its close-end frame " + n(seg.closeEnd));
        // The next segment opens from after this close-end frame: with closeEnd 28 and no rest
        // label there, the scan of its opening frames starts at 30.
        if (seg.closeEnd) rest = seg.closeEnd + 1;
    }
}

}  // namespace lp::shell
