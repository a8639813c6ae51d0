#pragma once
// The shadowing mode's content, laid out from its table
// (shadowing/shadow_table.h): the mode's toggle for the top bar, the loop
// toggle for the sentence panel, and the melody strip over the lesson's
// card, with a dot clip a column for each curve and a slot a word.

#include <nlohmann/json.hpp>

namespace cb {

void shadowingSymbols(nlohmann::ordered_json& symbols);

}  // namespace cb
