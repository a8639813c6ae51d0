// The topic board: the grammar button opens the section, the six topic
// panels open and close one another and their stages, their hover clips and
// close controls drive the panels' face clips, and the exit control leaves
// the section.

#include "grammar/board_table.h"
#include "grammar/deck_table.h"
#include "grammar/operations.h"
#include "grammar/section.h"
#include "shell/opener.h"

namespace lp::grammar {

namespace {

// The board plays its entrance from frame 2, which creates the panels and
// stages afresh; the opener stops the lesson and cancels a pending pause.
void openSection(Clip& c) { c.stage().at(paths::grammer).playFrom(kBoardFirst); }

// The narration falls silent, the background plays its way out, and the
// board closes, discarding the panels, stages and decks.
void leaveSection(Clip& c) {
    Stage& s = c.stage();
    stopAllNarration(s);
    s.at(paths::grammarbackground).playFrom(kBackgroundShown);
    s.at(paths::grammer).stopAt(kBoardClosed);
}

// Panels k to 6 are told to play: one at rest opens, one open comes back to
// its open frame through the guard frame, one on the move is not affected.
void openFrom(Stage& s, int k) {
    for (int j = k; j <= kPanels; ++j) s.at(panelPath(j)).play();
}

// Panel k closes, and so does every panel below it that stands open.
void closePanel(Stage& s, int k) {
    s.at(panelPath(k)).playFrom(std::string(kClosingLabel));
    for (int j = k - 1; j >= 1; --j) {
        Clip& below = s.at(panelPath(j));
        if (below.currentLabel() == kOpenLabel) below.playFrom(std::string(kClosingLabel));
    }
}

// Mouse over and mouse out on `control` play the panel's face clip from its
// hover-in and hover-out labels.
void wireFace(Clip& control, const std::string& face, const TopicPanel& p) {
    control.on(Event::MouseOver, "faceIn",
               [face, label = std::string(p.hoverIn)](Clip& c) { c.stage().at(face).playFrom(label); });
    control.on(Event::MouseOut, "faceOut",
               [face, label = std::string(p.hoverOut)](Clip& c) { c.stage().at(face).playFrom(label); });
}

void installPanel(Stage& stage, int k) {
    const TopicPanel& p = panel(k);
    const std::string at = panelPath(k);
    const std::string stageAt = stagePath(p.stage);
    stage.addFrameAction(at, kPanelRest, [](Clip& c) { c.stop(); });
    stage.addFrameAction(at, kPanelOpensStage,
                         [stageAt](Clip& c) { c.stage().at(stageAt).playFrom(std::string(kRestLabel)); });
    stage.addFrameAction(at, kPanelOpen, [k, &p](Clip& c) {
        if (Clip* close = c.child(p.closeControl)) {
            close->on(Event::Click, "closePanel", [k](Clip& control) { closePanel(control.stage(), k); });
            wireFace(*close, facePath(k), p);
        }
        c.stop();
    });
    stage.addFrameAction(at, kPanelGuard, [](Clip& c) { c.stopAt(std::string(kOpenLabel)); });
    stage.addFrameAction(at, kPanelClosing,
                         [stageAt](Clip& c) { c.stage().at(stageAt).playFrom(std::string(kOpenLabel)); });
    stage.addFrameAction(at, p.lastAction, [](Clip& c) { c.stopAt(std::string(kRestLabel)); });

    // The hover clip comes to rest and its button goes live.
    stage.addFrameAction(hoverPath(k), p.hoverRest, [k, &p](Clip& hover) {
        hover.stop();
        if (Clip* button = hover.child(p.button)) wireFace(*button, facePath(k), p);
    });
}

}  // namespace

void installBoard(Stage& stage) {
    stage.addFrameAction("/", kOpener.frame, [](Clip& root) {
        Clip& a1 = root.stage().at(kOpener.name);
        a1.on(Event::RollOver, "hoverLook", [](Clip& c) { c.play(); });
        a1.on(Event::RollOut, "hoverLook", [](Clip& c) { c.play(); });
    });
    shell::installOpener(stage, kOpener, "openGrammar", openSection);

    stage.addFrameAction(paths::grammer, kBoardClosed, [](Clip& board) { board.stop(); });
    stage.addFrameAction(paths::grammer, kBoardFirst, [](Clip& board) {
        for (int k = 1; k <= kPanels; ++k)
            if (Clip* p = board.child(panel(k).name))
                p->on(Event::Click, "openFromPanel", [k](Clip& c) { openFrom(c.stage(), k); });
    });
    stage.addFrameAction(paths::grammer, kBoardOpen, [](Clip& board) { board.stop(); });
    for (int k = 1; k <= kPanels; ++k) installPanel(stage, k);

    stage.addFrameAction(paths::grammarexit, kExitLive, [](Clip& exitClip) {
        Stage& s = exitClip.stage();
        Clip& exitg = s.at(paths::exitg);
        exitg.setHandCursor(true);
        exitg.on(Event::RollOver, "hoverLook", [](Clip& c) { c.play(); });
        exitg.on(Event::MouseOut, "hoverLook", [](Clip& c) { c.play(); });
        exitg.on(Event::Click, "leaveGrammar", leaveSection);
        s.at(paths::grammarbackground).stopAt(kBackgroundShown);
    });
    stage.addFrameAction(paths::grammarexit, kExitStop, [](Clip& exitClip) { exitClip.stop(); });
}

}  // namespace lp::grammar
