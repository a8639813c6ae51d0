// The rules the grammar section's content keeps: the board, its panels and
// exit clip on the board's frames from 2, the stages holding their decks,
// the decks' slides and controls, and the narration clips' frames, sound
// and labels, all against the section's tables.

#include "grammar/board_table.h"
#include "grammar/deck_table.h"
#include "grammar/narration_table.h"
#include "grammar/section.h"
#include "shell/opener.h"
#include "shell/root_scene.h"

namespace lp::grammar {

namespace {

std::string n(int v) { return std::to_string(v); }

// A label must lie on exactly this frame of the clip.
void labelOn(CourseCheck& check, const std::string& where, const SymbolDef& s, const char* label, int frame) {
    // The label map holds one frame per label, so there are three outcomes: a missing label is
    // reported at the frame it should have, a misplaced one at the frame where it lies, and a
    // match adds nothing.
    auto it = s.labels.find(label);
    if (it == s.labels.end())
        check.add(where, frame, std::string("lacks the label ") + label + " on frame " + n(frame));
    else if (it->second != frame)
        check.add(where, it->second, std::string("label ") + label + " must lie on frame " + n(frame));
}

// A lower bound only: a clip may run longer than the frames its actions use. A shortfall is
// reported at frame 0, as it concerns the clip as a whole.
void atLeast(CourseCheck& check, const std::string& where, const SymbolDef& s, int frames, const char* why) {
    if (s.frames < frames) check.add(where, 0, "has " + n(s.frames) + " frames; " + why + " needs " + n(frames));
}

// Checks panel k from the outside in: the panel, its close control, its hover clip, then the face
// and button inside that. The path handlers and frame actions of the board rest on these names,
// labels and frames, so the table and the content must change together.
void checkPanel(CourseCheck& check, const SymbolDef& board, int k) {
    const TopicPanel& p = panel(k);
    const std::string at = panelPath(k);
    // The board's frame 2 registers the panel's click handler and the board comes to rest on frame
    // 365, so the panel must be there for that whole span.
    const SymbolDef* s = check.holdsChild(paths::grammer, board, p.name, kBoardFirst, kBoardOpen);
    if (!s) return;
    check.takesClicks(at);
    atLeast(check, at, *s, p.lastAction, "its last action");
    labelOn(check, at, *s, kRestLabel, kPanelRest);
    labelOn(check, at, *s, kOpenLabel, kPanelOpen);
    labelOn(check, at, *s, kClosingLabel, kPanelClosing);
    // Frames count from 1, so 0 means no stop was found. The range ends at the last action: 161
    // for panel 1, 160 for the others.
    if (const int stop = CourseCheck::firstStopIn(*s, 1, p.lastAction))
        check.add(at, stop, "the content stops the panel, whose frame actions alone must move it");
    // The close control keeps its handlers while the panel exists: one child
    // on every frame.
    if (check.holdsChild(at, *s, p.closeControl, 1, p.lastAction)) check.takesClicks(closePath(k));
    if (k == 5) check.holdsChild(at, *s, kIdleChildOfPanel5, 1, p.lastAction);
    const SymbolDef* hover = check.holdsChild(at, *s, p.hoverClip, 1, p.lastAction);
    if (!hover) return;
    const std::string hoverAt = hoverPath(k);
    atLeast(check, hoverAt, *hover, p.hoverRest, "its rest frame");
    // Face and button are needed on the hover clip's rest frame alone, 28 for panel 1, because the
    // action there stops the clip and wires them.
    const SymbolDef* face = check.holdsChild(hoverAt, *hover, p.face, p.hoverRest, p.hoverRest);
    // The hover handlers find these by label, so the labels must exist but may lie on any frame of
    // the face.
    if (face)
        for (const char* label : {p.hoverIn, p.hoverOut})
            if (!face->labels.count(label))
                check.add(facePath(k), 0, std::string("lacks the label ") + label + " that hovering plays it from");
    const SymbolDef* button = check.holdsChild(hoverAt, *hover, p.button, p.hoverRest, p.hoverRest);
    if (button && button->kind != SymbolKind::Button) check.add(buttonPath(k), 0, "must be a button");
}

// Checks stage n and the deck inside it. The parameter n hides the helper n() here, which is why
// the messages call std::to_string.
void checkStage(CourseCheck& check, const SymbolDef& container, int n) {
    const Deck& d = deck(n);
    const std::string at = stagePath(n);
    const SymbolDef* s = check.holdsChild(paths::stageg, container, d.stage, 1);
    if (!s) return;
    atLeast(check, at, *s, d.resetFrame + 1, "its reset frame and a closing frame after it");
    // On a stage, "g1" starts the opening and "g2" the closing: a panel plays its stage from "g1"
    // on frame 142 and from "g2" on frame 152.
    labelOn(check, at, *s, kRestLabel, kStageOpenLabelFrame);
    labelOn(check, at, *s, kOpenLabel, kStageCloseLabelFrame);
    if (const int stop = CourseCheck::firstStopIn(*s, 1, s->frames))
        check.add(at, stop, "the content stops the stage, whose frame actions alone must move it");
    const SymbolDef* deckDef = check.holdsChild(at, *s, d.deck, 1);
    if (!deckDef) return;
    const std::string deckAt = deckPath(n);
    // An exact match, unlike atLeast: each frame of a deck is one slide, so an extra frame is as
    // wrong as a missing one.
    if (deckDef->frames != d.slides)
        check.add(deckAt, 0,
                  "has " + std::to_string(deckDef->frames) + " slides; the deck needs " + std::to_string(d.slides));
    // Slide 1 carries the start control, and next and previous take over from slide 2 to the last.
    if (check.holdsChild(deckAt, *deckDef, kStartControl, 1, 1)) check.takesClicks(deckControl(n, kStartControl));
    for (const char* control : {kNextControl, kPrevControl})
        if (check.holdsChild(deckAt, *deckDef, control, 2, d.slides)) check.takesClicks(deckControl(n, control));
    if (n == 4) check.holdsChild(deckAt, *deckDef, kIdleInDeck4, 1, 1);
    if (n == 5)
        for (const char* c : kIdleInDeck5) check.holdsChild(deckAt, *deckDef, c, 1, 1);
    // The smaller of the two counts bounds the loop, so a short deck is not asked about frames it
    // lacks, and frames beyond the table's count are passed over.
    for (int f = 1; f <= std::min(deckDef->frames, d.slides); ++f)
        if (!CourseCheck::draws(*deckDef, f, true))
            check.add(deckAt, f, "slide " + std::to_string(f) + " shows no text");
}

void checkNarration(CourseCheck& check, const SymbolDef& gsoundg, const NarrationClip& c) {
    const std::string at = narrationPath(c);
    const SymbolDef* s = check.holdsChild(paths::gsoundg, gsoundg, c.name, 1);
    if (!s) return;
    if (s->sound.empty()) check.add(at, 0, "carries no sound, but it is a narration clip");
    // The length must equal the stop frame exactly, so no frame follows the one the narration ends
    // on.
    if (s->frames != c.stop)
        check.add(at, 0, "has " + n(s->frames) + " frames; it must end on its stop frame " + n(c.stop));
    if (s->startsStopped) check.add(at, 0, "must play from its idle frame 1, whose action stops it");
    auto cues = s->marks.find("cue");
    // Only the first cueCount entries of the table's array are in use. The comparison covers order
    // as well as values, so a missing, extra or reordered cue is a fault.
    std::vector<int> want(c.cues.begin(), c.cues.begin() + c.cueCount);
    if (cues == s->marks.end() || cues->second != want)
        check.add(at, 0, "its cue frames must be the slide cues of the narration table");
    // Each label on its frame after its cue; nothing else labelled.
    std::size_t labels = 0;
    for (int i = 0; i < c.cueCount; ++i) {
        const char* label = c.labels[static_cast<std::size_t>(i)];
        // A null entry marks a cue without a label, which is neither looked up nor counted.
        if (!label) continue;
        ++labels;
        // The label must lie strictly between its own cue and the next one, or the stop frame
        // after the last cue. With cues 10 and 40 and a stop at 90, the first label may lie on 11
        // to 39 and the second on 41 to 89.
        const int lo = c.cues[static_cast<std::size_t>(i)] + 1;
        const int hi = (i + 1 < c.cueCount ? c.cues[static_cast<std::size_t>(i + 1)] : c.stop) - 1;
        auto it = s->labels.find(label);
        if (it == s->labels.end())
            check.add(at, lo, std::string("lacks the label ") + label + ", which its slide plays it from");
        else if (it->second < lo || it->second > hi)
            check.add(at, it->second,
                      std::string("label ") + label + " must lie within frames " + n(lo) + " to " + n(hi));
    }
    if (s->labels.size() != labels) check.add(at, 0, "holds labels that no slide plays it from");
    if (const int stop = CourseCheck::firstStopIn(*s, 1, s->frames))
        check.add(at, stop, "the content stops the narration, whose frame actions alone must move it");
}

}  // namespace

// Walks the section from the root scene inwards. Where a clip is not found, the checks of what
// lies inside it are skipped, while its siblings are still checked.
void checkCourse(CourseCheck& check) {
    if (!check.root()) return;
    check.onRootFrames(paths::grammar, 1, shell::kMainScreen, "as the grammar button opens it");
    shell::checkOpener(check, kOpener, "as frame 1 wires it");
    const SymbolDef* grammar = check.clip(paths::grammar);
    if (!grammar) return;
    const SymbolDef* board = check.holdsChild(paths::grammar, *grammar, paths::grammerName, 1);
    const SymbolDef* gsoundg = check.holdsChild(paths::grammar, *grammar, paths::gsoundgName, 1);
    const SymbolDef* background = check.holdsChild(paths::grammar, *grammar, paths::backgroundName, 1);
    if (background) atLeast(check, paths::grammarbackground, *background, kBackgroundShown, "its shown frame");
    // Runs before the return for a missing board, so the narration clips are checked either way.
    if (gsoundg)
        for (const NarrationClip& c : kNarration) checkNarration(check, *gsoundg, c);
    if (!board) return;
    atLeast(check, paths::grammer, *board, kBoardFrames, "its open frame");
    // Leaving the section stops the board on frame 1 to discard the panels, stages and decks. A
    // child that starts there would outlive that, so each must start on frame 2 or later.
    for (const Item& it : board->items)
        if (it.isChild() && it.from <= kBoardClosed)
            check.add(paths::grammer, kBoardClosed,
                      "the closed board must hold none of the section's clips, but holds " + it.name);
    for (int k = 1; k <= kPanels; ++k) checkPanel(check, *board, k);
    if (const SymbolDef* exitClip =
            check.holdsChild(paths::grammer, *board, paths::exitClipName, kBoardFirst, kBoardOpen)) {
        atLeast(check, paths::grammarexit, *exitClip, kExitFrames, "its stop frame");
        // The action on frame 43 looks exitg up and gives it its handlers, and the exit clip then
        // rests on frame 52, so the control must last from one to the other.
        if (check.holdsChild(paths::grammarexit, *exitClip, paths::exitgName, kExitLive, kExitStop))
            check.takesClicks(paths::exitg);
    }
    if (const SymbolDef* container =
            check.holdsChild(paths::grammer, *board, paths::stagegName, kBoardFirst, kBoardOpen))
        for (int n = 1; n <= kDecks; ++n) checkStage(check, *container, n);
}

}  // namespace lp::grammar
