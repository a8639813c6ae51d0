#pragma once
// The bundled course on its main screen, with helpers for the grammar
// section: its panels, stages, decks and narration clips by number.

#include "grammar/board_table.h"
#include "grammar/deck_table.h"
#include "grammar/narration_table.h"
#include "tests/lesson/course_player.h"

namespace lp::test {

struct GrammarPlayer : CoursePlayer {
    GrammarPlayer() { toMainScreen(); }
    Clip& board() { return at(grammar::paths::grammer); }
    Clip& panel(int k) { return at(grammar::panelPath(k)); }
    Clip& stageOf(int n) { return at(grammar::stagePath(n)); }
    Clip& deck(int n) { return at(grammar::deckPath(n)); }
    Clip& narration(const char* name) { return at(std::string(grammar::paths::gsoundg) + "/" + name); }
    Clip& face(int k) { return at(grammar::facePath(k)); }

    // Opens the section and waits until every panel rests and exitg is live.
    void open() {
        click(grammar::paths::a1);
        ASSERT_GE(
            tickUntil([&] { return panel(6).currentFrame() == grammar::kPanelRest && !panel(6).isPlaying(); }, 400), 0);
        ASSERT_GE(tickUntil([&] { return at(grammar::paths::exitg).handCursor(); }, 400), 0);
    }
    // Clicks panel k (its open handler) and waits until nothing moves.
    void clickPanel(int k) {
        click(grammar::panelPath(k));
        settle();
    }
    void clickClose(int k) {
        click(grammar::closePath(k));
        settle();
    }
    // Ticks until no panel and no stage is playing.
    void settle() {
        ASSERT_GE(tickUntil(
                      [&] {
                          for (int k = 1; k <= grammar::kPanels; ++k)
                              if (panel(k).isPlaying() || stageOf(k).isPlaying()) return false;
                          return true;
                      },
                      200),
                  0);
    }
    bool panelOpen(int k) { return panel(k).currentFrame() == grammar::kPanelOpen; }
    bool panelAtRest(int k) { return panel(k).currentFrame() == grammar::kPanelRest && !panel(k).isPlaying(); }
    bool stageOpen(int n) { return stageOf(n).currentFrame() == grammar::kStageOpen; }
    // Opens the stage of deck n through its panel alone (panel 7 - n) and
    // starts its narration.
    void startDeck(int n) {
        clickPanel(grammar::kPanels + 1 - n);
        ASSERT_TRUE(stageOpen(n));
        click(grammar::deckControl(n, grammar::kStartControl));
        ASSERT_EQ(deck(n).currentFrame(), 2);
    }
    void next(int n) { click(grammar::deckControl(n, grammar::kNextControl)); }
    void prev(int n) { click(grammar::deckControl(n, grammar::kPrevControl)); }
    // Whether any narration clip is sounding.
    bool narrating() {
        for (const grammar::NarrationClip& c : grammar::kNarration)
            if (narration(c.name).isPlaying()) return true;
        return false;
    }
};

}  // namespace lp::test
