// The question deck levelqiz: each question frame sets its expected answer
// and wires its check and show-answer controls; every frame clears the
// verdict; nextp and prevp step the deck.

#include <array>
#include <memory>
#include <optional>

#include "quiz/quiz_table.h"
#include "runtime/stage.h"

namespace lp::quiz {

namespace {

// The values the deck holds: the expected answer of each question, set by
// its frame's action. The answers themselves are the pack's settings.
struct DeckValues {
    std::array<std::optional<std::string>, kDeckFrames + 1> fromPack;  // by question number
    std::array<std::optional<std::string>, kDeckFrames + 1> answer;
};

void setVerdict(Stage& s, const char* label) { s.at(paths::ansewer).stopAt(label); }

// Exact comparison: case, spaces and every other character count; an empty
// field, or a question without an answer, never matches.
void check(Stage& s, const DeckValues& v, int q) {
    const std::string& typed = s.at(inDeck(inputName(q))).text();
    const bool match = v.answer[q] && typed == *v.answer[q];
    setVerdict(s, match ? kRight : kWrong);
}

void showAnswer(Stage& s, const DeckValues& v, int q) {
    s.at(inDeck(displayName(q))).setText(v.answer[q].value_or(""));
    setVerdict(s, kNoVerdict);
}

void wireQuestion(Stage& s, const std::shared_ptr<DeckValues>& v, int q) {
    v->answer[q] = v->fromPack[q];
    auto onCheck = [v, q](Clip& c) { check(c.stage(), *v, q); };
    s.at(inDeck(checkName(q))).on(Event::Click, "checkAnswer", onCheck);
    // Enter in the answer field checks it too, as the check control does.
    s.at(inDeck(inputName(q))).on(Event::Submit, "checkAnswer", onCheck);
    s.at(inDeck(showName(q))).on(Event::Click, "showAnswer", [v, q](Clip& c) { showAnswer(c.stage(), *v, q); });
}

}  // namespace

void installDeck(Stage& stage) {
    auto values = std::make_shared<DeckValues>();
    for (int q = 1; q <= kDeckFrames; ++q) {
        if (!isQuestion(q)) continue;
        auto it = stage.pack().settings.find(answerSetting(q));
        if (it != stage.pack().settings.end()) values->fromPack[q] = it->second;
    }
    for (int f = 1; f <= kDeckFrames; ++f) {
        stage.addFrameAction(paths::levelqiz, f, [values, f](Clip& deck) {
            Stage& s = deck.stage();
            if (!isQuestion(f)) {  // a divider: no question
                setVerdict(s, kNoVerdict);
                return;
            }
            if (f == kNextFrom)
                s.at(paths::nextp).on(Event::Click, "nextQuestion", [](Clip& c) {
                    c.stage().at(paths::levelqiz).stepForward();
                });
            deck.stop();
            if (f == kPrevFrom)
                s.at(paths::prevp).on(Event::Click, "previousQuestion", [](Clip& c) {
                    c.stage().at(paths::levelqiz).stepBack();
                });
            setVerdict(s, kNoVerdict);
            wireQuestion(s, values, f);
        });
    }
}

}  // namespace lp::quiz
