#include "lesson/operations.h"
#include "vocabulary/section.h"
#include "vocabulary/voc_table.h"

namespace lp::vocabulary {

const shell::ClosablePanel& vocPanel() {
    static const shell::ClosablePanel panel = [] {
        shell::ClosablePanel p;
        p.path = paths::voc;
        p.closeControl = "exitt";
        p.restStop = kVocSegments.front().rest;
        for (std::size_t i = 0; i < kVocSegments.size(); ++i)
            p.segments.push_back({kVocSegments[i].open, kVocSegments[i].closeEnd, restLabel(static_cast<int>(i) + 1)});
        return p;
    }();
    return panel;
}

namespace {

// Opens the panel when it stands closed, closes it when it stands open; in
// every state it stops the lesson and cancels a pending pause.
void onVocabulary(Clip& c) {
    Stage& s = c.stage();
    s.at(paths::voc).play();
    lesson::stopAllTracks(s);
    lesson::resetPauseTimer(s);
}

// On the open frame of lesson k, where the page's words fill two sides: the
// turn control shows the hand cursor, plays its hover look like the close
// control, and a click plays the page on to its other side.
void wireTurnControl(Clip& voc) {
    for (std::size_t i = 0; i < kVocSegments.size(); ++i) {
        if (voc.currentFrame() != kVocSegments[i].open) continue;
        Clip* turn = voc.find(pageName(static_cast<int>(i) + 1) + "/" + kTurnControl);
        if (!turn) return;  // a page of one side
        turn->setHandCursor(true);
        turn->on(Event::RollOver, "hoverLook", [](Clip& c) { c.play(); });
        turn->on(Event::MouseOut, "hoverLook", [](Clip& c) { c.play(); });
        turn->on(Event::Click, "turnPage", [](Clip& c) {
            if (c.parent()) c.parent()->play();
        });
    }
}

}  // namespace

void install(Stage& stage) {
    shell::installClosablePanel(stage, vocPanel(), wireTurnControl);
    stage.addFrameAction("/", kOpener.frame, [](Clip& root) {
        root.stage().at(kOpener.name).on(Event::Click, "toggleVocabulary", onVocabulary);
    });
}

}  // namespace lp::vocabulary
