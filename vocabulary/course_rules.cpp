// The rules the vocabulary panel keeps: a closable panel of ten lesson
// segments, each page drawn, and its opener on the root scene from its
// wiring frame.

#include "shell/opener.h"
#include "vocabulary/section.h"
#include "vocabulary/voc_table.h"

namespace lp::vocabulary {

void checkCourse(CourseCheck& check) {
    if (!check.root()) return;
    check.pathExists(paths::voc);
    check.pathExists(paths::exitt);
    shell::checkOpener(check, kOpener);
    shell::checkClosablePanel(check, vocPanel());
    const SymbolDef* voc = check.clip(paths::voc);
    if (!voc) return;
    if (voc->frames != kVocFrames)
        check.add(
            paths::voc, 0,
            "has " + std::to_string(voc->frames) + " frames; its ten segments need " + std::to_string(kVocFrames));
    for (std::size_t i = 0; i < kVocSegments.size(); ++i) {
        const VocSegment& seg = kVocSegments[i];
        const std::string label = restLabel(static_cast<int>(i) + 1);
        auto found = voc->labels.find(label);
        if (found != voc->labels.end() && found->second != seg.rest)
            check.add(paths::voc, found->second,
                      "rest label " + label + " must lie on frame " + std::to_string(seg.rest));
        if (seg.open > voc->frames) continue;
        if (!CourseCheck::draws(*voc, seg.open, false))
            check.add(paths::voc, seg.open, "open frame of lesson " + std::to_string(i + 1) + " shows no page");
        // The page is a named child: its turn control, where it has one,
        // is wired through it.
        const std::string page = pageName(static_cast<int>(i) + 1);
        if (const SymbolDef* p = check.holdsChild(paths::voc, *voc, page, seg.open, seg.open);
            p && CourseCheck::childItem(*p, kTurnControl))
            check.takesClicks(std::string(paths::voc) + "/" + page + "/" + kTurnControl);
    }
}

}  // namespace lp::vocabulary
