/*
 * Sets up the section through its three installers: board, decks, narration.
 */
#include "grammar/section.h"

namespace lp::grammar {

void install(Stage& stage) {
    installBoard(stage);
    installDecks(stage);
    installNarration(stage);
}

}  // namespace lp::grammar
