#pragma once
// The grammar section's symbols: grammar_section (the root scene's grammar)
// with the topic board grammer, its six topic panels, the grammar exit and
// grammarbackground, laid out from the grammar topics and the section's
// tables (grammar/board_table.h); the stages and decks (grammar_decks.h)
// and the narration clips (grammar_narration.h) go in with them.

#include <nlohmann/json.hpp>
#include <vector>

#include "tools/coursebuild/grammar_narration.h"
#include "tools/coursebuild/grammar_sources.h"

namespace cb {

void grammarSymbols(const std::vector<GrammarTopic>& topics, const std::vector<NarrationTrack>& narration,
                    nlohmann::ordered_json& symbols);

// What a stage draws of the board: the mark of its topic's tab (topic 1 to
// 6), and covers over the other topics' marks.
nlohmann::ordered_json openMarks(int topic);

// The stage container stageg, its six stages and their decks.
void deckSymbols(const std::vector<GrammarTopic>& topics, nlohmann::ordered_json& symbols);

}  // namespace cb
