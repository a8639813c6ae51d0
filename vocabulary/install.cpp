#include "lesson/page_table.h"
#include "lesson/paths.h"
#include "shell/opener.h"
#include "vocabulary/section.h"
#include "vocabulary/voc_table.h"

namespace lp::vocabulary {

const shell::ClosablePanel& vocPanel() {
    static const shell::ClosablePanel panel = [] {
        shell::ClosablePanel p;
        p.path = paths::voc;
        p.closeControl = kCloseControl;
        p.restStop = kVocSegments.front().rest;
        for (std::size_t i = 0; i < kVocSegments.size(); ++i)
            p.segments.push_back({kVocSegments[i].open, kVocSegments[i].closeEnd, restLabel(static_cast<int>(i) + 1)});
        return p;
    }();
    return panel;
}

namespace {

// Opens the panel when it stands closed, closes it when it stands open; in
// every state the opener stops the lesson and cancels a pending pause.
void playVoc(Clip& c) { c.stage().at(paths::voc).play(); }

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
    shell::installOpener(stage, kOpener, "toggleVocabulary", playVoc);
    // Each lesson button also puts the panel, closed, on its lesson's page.
    // The lesson menu wires its buttons on its frame 1; this runs after it.
    stage.addFrameAction(lesson::paths::lessonmenu, 1, [](Clip& menu) {
        for (int k = 1; k <= lesson::kLessons; ++k)
            menu.stage().at(lesson::paths::lessonButton(k)).on(Event::Click, "vocabularyToLesson", [k](Clip& b) {
                b.stage().at(paths::voc).stopAt(restLabel(k));
            });
    });
}

}  // namespace lp::vocabulary
