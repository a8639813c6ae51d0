// The rules the recorder keeps: its opener on the root scene from its wiring
// frame, Recordd a closable panel of its frames, and its children there on
// every frame of the panel (their state lasts from one opening to the next),
// each with the frames the recorder moves it to.

#include <string>

#include "recorder/recorder_table.h"
#include "recorder/section.h"
#include "shell/opener.h"

namespace lp::recorder {

namespace {

struct ChildFrames {
    const char* name;
    int frames;  // the frames it must have
};
constexpr ChildFrames kFramesOf[] = {
    {names::recLab, kActiveFrame},     {names::playLab, kActiveFrame},  {names::recMesg, kRecMessageFrames},
    {names::playMesg, kMessageFrames}, {names::recMeter, kMeterFrames},
};

}  // namespace

void checkCourse(CourseCheck& check) {
    if (!check.root()) return;
    check.pathExists(paths::recordd);
    for (const char* child : kChildren) check.pathExists(std::string(paths::recordd) + "/" + child);
    shell::checkOpener(check, kOpener);
    shell::checkClosablePanel(check, recorderPanel());
    const SymbolDef* panel = check.clip(paths::recordd);
    if (!panel) return;
    if (panel->frames != kPanelFrames)
        check.add(paths::recordd, 0,
                  "has " + std::to_string(panel->frames) + " frames; its opening and closing need " +
                      std::to_string(kPanelFrames));
    for (const char* child : kChildren) {
        const SymbolDef* s = check.holdsChild(paths::recordd, *panel, child, 1);
        if (!s) continue;
        const std::string where = std::string(paths::recordd) + "/" + child;
        for (const ChildFrames& f : kFramesOf)
            if (std::string_view(child) == f.name && (s->kind != SymbolKind::Clip || s->frames != f.frames))
                check.add(where, 0, "must be a clip of " + std::to_string(f.frames) + " frames");
        if (std::string_view(child) == names::playBtn && s->kind != SymbolKind::Button)
            check.add(where, 0, "must be a button");
        if (std::string_view(child) == names::recBtn && s->kind != SymbolKind::Clip)
            check.add(where, 0, "must be a clip that takes clicks");
    }
}

}  // namespace lp::recorder
