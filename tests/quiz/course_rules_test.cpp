// The quiz's content rules on the bundled course: it keeps them all, its
// thirty answers included, and each deliberately broken copy gives the
// breach that names its fault.

#include <functional>

#include "app/sections.h"
#include "quiz/quiz_table.h"
#include "tests/bundled_pack.h"

namespace lp::test {
namespace {

using namespace quiz;

// Gives one line for each breach and an empty string for none, so the result serves both as a
// failure message and as the text the cases search.
std::string all(const std::vector<Breach>& bs) {
    std::string s;
    for (const Breach& b : bs) s += b.oneLine() + "\n";
    return s;
}

TEST(QuizRules, TheBundledCourseKeepsThemAnswersIncluded) {
    const PackDef& pack = bundledPack();
    auto breaches = checkCourse(pack);
    EXPECT_TRUE(breaches.empty()) << all(breaches);
    // One answer a question, keyed by the question's number.
    for (int q = 0; q <= 32; ++q)
        EXPECT_EQ(pack.settings.count("quizAnswer" + std::to_string(q)), q >= 1 && q <= 30 ? 1u : 0u) << q;
}

// Cases pick a question by its deck frame, which can differ from the number in the setting's name:
// answerSetting(21) gives quizAnswer20.
TEST(QuizRules, EachBrokenQuizGivesItsBreach) {
    // The explicit return type makes this a reference into the given pack; without it the lambda
    // would return a copy of the list.
    auto items = [](PackDef& p) -> std::vector<Item>& { return p.symbols.at("quizdeck").items; };
    // Takes out every item of that name, on whatever frame it stands.
    auto erase = [&](PackDef& p, const std::string& name) {
        std::erase_if(items(p), [&](const Item& it) { return it.name == name; });
    };
    struct Broken {
        const char* fault;
        std::function<void(PackDef&)> breakIt;
        const char* want;  // in the breach's line
    };
    // The bad answers break one text rule at a time: "a bit older" has small letters, single
    // spaces and 11 characters, within 2 to 14, so only its third word is at fault.
    const Broken cases[] = {
        {"a capital letter", [](PackDef& p) { p.settings[answerSetting(3)] = "Easy"; },
         "frame 3: expected answer \"Easy\" has a character other than"},
        {"two spaces", [](PackDef& p) { p.settings[answerSetting(10)] = "very  well"; },
         "frame 10: expected answer \"very  well\" has a space at an end or two in a row"},
        {"a space at the end", [](PackDef& p) { p.settings[answerSetting(12)] = "bigger "; }, "two in a row"},
        {"too long", [](PackDef& p) { p.settings[answerSetting(12)] = "extraordinarily"; },
         "is 15 characters long, not 2 to 14"},
        {"too short", [](PackDef& p) { p.settings[answerSetting(12)] = "b"; }, "is 1 characters long"},
        {"three words", [](PackDef& p) { p.settings[answerSetting(31)] = "a bit older"; }, "has more than two words"},
        {"no answer", [](PackDef& p) { p.settings.erase(answerSetting(21)); },
         "frame 21: has no expected answer (setting quizAnswer20)"},
        {"a group with one two-word answer too few", [](PackDef& p) { p.settings[answerSetting(32)] = "better"; },
         "frame 23: questions 23 to 32 have 5 two-word answers; the group has 6"},
        {"an answer field that takes no typing", [](PackDef& p) { p.symbols.at("quizinput").field.input = false; },
         "frame 1: input_txt1 must be an input text field"},
        {"a question without its answer display", [&](PackDef& p) { erase(p, displayName(14)); },
         "frame 14: must hold c14 on its frame 14"},
        {"a question without its check control", [&](PackDef& p) { erase(p, checkName(32)); }, "must hold s32"},
        {"feedback without a wrong look",
         [](PackDef& p) {
             SymbolDef& v = p.symbols.at("quizverdict");
             // The key into labelsByFrame is read from labels, so this erase must come first; with
             // the label already gone, at would throw. Both maps lose the label so that they still
             // agree.
             v.labelsByFrame.erase(v.labels.at("w"));
             v.labels.erase("w");
         },
         "quizehome/levelqiz/ansewer: has no label w"},
        {"a deck one frame short", [](PackDef& p) { p.symbols.at("quizdeck").frames = 31; },
         "has 31 frames; the quiz needs 32"},
    };
    for (const Broken& c : cases) {
        // A fresh copy for each case, so that one fault neither reaches the bundled pack nor adds
        // to the next.
        PackDef p = bundledPack();
        c.breakIt(p);
        const std::string got = all(checkCourse(p));
        // The wanted text may stand anywhere in the joined lines, so a fault may bring further
        // breaches with it.
        EXPECT_NE(got.find(c.want), std::string::npos) << c.fault << ":\n" << got;
    }
}

}  // namespace
}  // namespace lp::test
