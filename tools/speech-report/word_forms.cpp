#include "tools/speech-report/word_forms.h"

#include <map>

namespace sr {

namespace {

// British spelling (or an abbreviation) and the form the American model
// writes for the same word. Only true equivalents: the same word, said the
// same way. "chemist's": the recognizer's vocabulary has no possessive of
// it, only the plural, which sounds the same.
const std::map<std::string_view, std::string_view> kSpellings{
    {"aeroplane", "airplane"},
    {"analyse", "analyze"},
    {"apologise", "apologize"},
    {"behaviour", "behavior"},
    {"cancelled", "canceled"},
    {"centre", "center"},
    {"centres", "centers"},
    {"cheque", "check"},
    {"chemist's", "chemists"},
    {"colour", "color"},
    {"colourful", "colorful"},
    {"colours", "colors"},
    {"cosy", "cozy"},
    {"dr", "doctor"},
    {"favourite", "favorite"},
    {"favourites", "favorites"},
    {"flavour", "flavor"},
    {"grey", "gray"},
    {"harbour", "harbor"},
    {"honour", "honor"},
    {"humour", "humor"},
    {"jewellery", "jewelry"},
    {"kilometre", "kilometer"},
    {"kilometres", "kilometers"},
    {"labour", "labor"},
    {"litre", "liter"},
    {"litres", "liters"},
    {"metre", "meter"},
    {"metres", "meters"},
    {"mr", "mister"},
    {"mrs", "missus"},
    {"neighbour", "neighbor"},
    {"neighbours", "neighbors"},
    {"ok", "okay"},
    {"organise", "organize"},
    {"practise", "practice"},
    {"practised", "practiced"},
    {"practising", "practicing"},
    {"programme", "program"},
    {"realise", "realize"},
    {"theatre", "theater"},
    {"travelled", "traveled"},
    {"traveller", "traveler"},
    {"travellers", "travelers"},
    {"travelling", "traveling"},
    {"tyre", "tire"},
    {"alright", "all right"},
};

// A full form and its contraction.
const std::map<std::pair<std::string_view, std::string_view>, std::string_view> kContractions{
    {{"i", "am"}, "i'm"},
    {{"i", "will"}, "i'll"},
    {{"i", "have"}, "i've"},
    {{"i", "would"}, "i'd"},
    {{"you", "are"}, "you're"},
    {{"you", "will"}, "you'll"},
    {{"you", "have"}, "you've"},
    {{"we", "are"}, "we're"},
    {{"we", "will"}, "we'll"},
    {{"we", "have"}, "we've"},
    {{"they", "are"}, "they're"},
    {{"they", "will"}, "they'll"},
    {{"they", "have"}, "they've"},
    {{"he", "is"}, "he's"},
    {{"he", "will"}, "he'll"},
    {{"she", "is"}, "she's"},
    {{"she", "will"}, "she'll"},
    {{"it", "is"}, "it's"},
    {{"that", "is"}, "that's"},
    {{"what", "is"}, "what's"},
    {{"there", "is"}, "there's"},
    {{"here", "is"}, "here's"},
    {{"where", "is"}, "where's"},
    {{"let", "us"}, "let's"},
    {{"do", "not"}, "don't"},
    {{"does", "not"}, "doesn't"},
    {{"did", "not"}, "didn't"},
    {{"is", "not"}, "isn't"},
    {{"are", "not"}, "aren't"},
    {{"was", "not"}, "wasn't"},
    {{"were", "not"}, "weren't"},
    {{"has", "not"}, "hasn't"},
    {{"have", "not"}, "haven't"},
    {{"can", "not"}, "can't"},
    {{"could", "not"}, "couldn't"},
    {{"would", "not"}, "wouldn't"},
    {{"should", "not"}, "shouldn't"},
    {{"will", "not"}, "won't"},
};

}  // namespace

std::string commonSpelling(std::string_view word) {
    const auto it = kSpellings.find(word);
    return std::string(it == kSpellings.end() ? word : it->second);
}

std::vector<std::string> joinContractions(const std::vector<std::string>& words) {
    // "it's not" and "it isn't" are the same words too: a contraction of a
    // verb before "not" is opened, and "not" joins the verb instead.
    std::vector<std::string> open;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "cannot") {
            open.emplace_back("can");
            open.emplace_back("not");
            continue;
        }
        bool opened = false;
        if (i + 1 < words.size() && words[i + 1] == "not")
            for (const auto& [full, joined] : kContractions)
                if (joined == words[i] && full.second != "not" && kContractions.count({full.second, "not"})) {
                    open.emplace_back(full.first);
                    open.emplace_back(full.second);
                    opened = true;
                    break;
                }
        if (!opened) open.push_back(words[i]);
    }
    std::vector<std::string> out;
    for (std::size_t i = 0; i < open.size(); ++i) {
        auto joined = [&](std::size_t at) {
            return at + 1 < open.size() ? kContractions.find({open[at], open[at + 1]}) : kContractions.end();
        };
        auto it = joined(i);
        // The verb goes with "not" when it can: "it is not" -> "it isn't".
        if (it != kContractions.end() && open[i + 1] != "not" && i + 2 < open.size() && open[i + 2] == "not" &&
            joined(i + 1) != kContractions.end())
            it = kContractions.end();
        if (it != kContractions.end()) {
            out.emplace_back(it->second);
            ++i;
        } else {
            out.push_back(open[i]);
        }
    }
    return out;
}

}  // namespace sr
