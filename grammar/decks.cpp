// The grammar stages and their slide decks: a stage silences the narration
// as it opens and as it closes, and resets its deck on the way out; each
// slide wires the deck's controls and sets the narration to where that
// slide's narration begins.

#include "grammar/deck_table.h"
#include "grammar/narration_table.h"
#include "grammar/operations.h"
#include "grammar/section.h"

namespace lp::grammar {

namespace {

// The deck's controls are its own children.
void stepDeckForward(Clip& control) {
    if (Clip* d = control.parent()) d->stepForward();
}
void stepDeckBack(Clip& control) {
    if (Clip* d = control.parent()) d->stepBack();
}

void narrate(Stage& s, const NarrationCommand& cmd) {
    if (cmd.what == Narrate::None) return;
    Clip& clip = s.at(std::string(paths::gsoundg) + "/" + cmd.clip);
    switch (cmd.what) {
        case Narrate::FromStart:
            clip.playFrom(kNarrationStart);
            break;
        case Narrate::FromLabel:
            clip.playFrom(std::string(cmd.label));
            break;
        case Narrate::HoldAtStart:
            clip.stopAt(kNarrationStart);
            break;
        case Narrate::None:
            break;
    }
}

void installStage(Stage& stage, int n) {
    const Deck& d = deck(n);
    const std::string at = stagePath(n);
    const std::string deckAt = deckPath(n);
    stage.addFrameAction(at, kStageIdle, [](Clip& c) { c.stop(); });
    stage.addFrameAction(at, kStageOpening, [](Clip& c) { stopAllNarration(c.stage()); });
    stage.addFrameAction(at, kStageOpen, [](Clip& c) { c.stop(); });
    stage.addFrameAction(at, d.resetFrame, [deckAt](Clip& c) {
        stopAllNarration(c.stage());
        c.stage().at(deckAt).stopAt(1);
    });

    // Slide 1: the deck holds still and the start control steps it on.
    stage.addFrameAction(deckAt, 1, [](Clip& deckClip) {
        deckClip.stop();
        if (Clip* start = deckClip.child(kStartControl)) start->on(Event::Click, "startTopic", stepDeckForward);
    });
    for (int slide = 2; slide <= d.slides; ++slide) {
        const SlideAction& a = d.actions[static_cast<std::size_t>(slide - 1)];
        stage.addFrameAction(deckAt, slide, [a](Clip& deckClip) {
            if (a.wiresNext)
                if (Clip* next = deckClip.child(kNextControl)) next->on(Event::Click, "nextSlide", stepDeckForward);
            if (a.wiresPrev)
                if (Clip* prev = deckClip.child(kPrevControl)) prev->on(Event::Click, "previousSlide", stepDeckBack);
            if (a.wiresSecondNext)
                if (Clip* next = deckClip.child(kNextControl))
                    next->on(Event::Click, "nextSlideAgain", stepDeckForward);
            for (const NarrationCommand& cmd : a.commands) narrate(deckClip.stage(), cmd);
        });
    }
}

}  // namespace

void installDecks(Stage& stage) {
    for (int n = 1; n <= kDecks; ++n) installStage(stage, n);
}

}  // namespace lp::grammar
