// The rules the quiz keeps: a closable panel holding the question deck; the
// deck's 32 frames with each question's four children on its frame; the
// feedback clip's three labels; and thirty expected answers of the quiz's
// form, with each group's count of two-word answers.

#include "quiz/answer_form.h"
#include "quiz/quiz_table.h"
#include "quiz/section.h"
#include "runtime/printable.h"
#include "shell/opener.h"

namespace lp::quiz {

namespace {

std::string n(int v) { return std::to_string(v); }

// A null field adds nothing here, so the result of holdsChild can be passed straight in. The kind
// is tested first, and field.input is compared only for a text field.
void checkField(CourseCheck& check, const SymbolDef* field, int q, const std::string& name, bool input) {
    if (!field) return;
    if (field->kind != SymbolKind::TextField || field->field.input != input)
        check.add(paths::levelqiz, q, name + " must be " + (input ? "an input text field" : "a display text field"));
}

void checkDeck(CourseCheck& check, const SymbolDef& deck) {
    // A deck of another length is reported once and its children are left unchecked, since every
    // frame number used below assumes the full layout.
    if (deck.frames != kDeckFrames) {
        check.add(paths::levelqiz, 0, "has " + n(deck.frames) + " frames; the quiz needs " + n(kDeckFrames));
        return;
    }
    // The clip is needed from frame 1 because every deck frame's action, dividers included, sends
    // it to one of these three labels.
    if (const SymbolDef* a = check.holdsChild(paths::levelqiz, deck, names::ansewer, 1))
        for (const char* label : {kRight, kWrong, kNoVerdict})
            if (!a->labels.count(label)) check.add(paths::ansewer, 0, std::string("has no label ") + label);
    check.holdsChild(paths::levelqiz, deck, names::nextp, kNextFrom);
    check.holdsChild(paths::levelqiz, deck, names::prevp, kPrevFrom);
    for (int q = 1; q <= kDeckFrames; ++q) {
        // Frames 11 and 22 are dividers and carry no question controls.
        if (!isQuestion(q)) continue;
        for (const std::string& control : {checkName(q), showName(q)})
            if (check.holdsChild(paths::levelqiz, deck, control, q, q)) check.takesClicks(inDeck(control));
        checkField(check, check.holdsChild(paths::levelqiz, deck, inputName(q), q, q), q, inputName(q), true);
        checkField(check, check.holdsChild(paths::levelqiz, deck, displayName(q), q, q), q, displayName(q), false);
    }
}

void checkAnswers(CourseCheck& check) {
    const auto& settings = check.pack().settings;
    for (const QuestionGroup& g : kGroups) {
        int twoWords = 0;
        bool whole = true;
        for (int q = g.first; q <= g.last; ++q) {
            // The setting goes by question number, the report by deck frame: frame 12 looks up
            // quizAnswer11 but is reported as 12.
            auto it = settings.find(answerSetting(q));
            if (it == settings.end()) {
                check.add(paths::levelqiz, q, "has no expected answer (setting " + answerSetting(q) + ")");
                whole = false;
                continue;
            }
            const std::string fault = answerFault(it->second);
            if (!fault.empty()) {
                check.add(paths::levelqiz, q, "expected answer \"" + shownText(it->second) + "\" " + fault);
                whole = false;
                // answerWords just counts spaces, so only an answer that keeps the form may reach
                // it.
                continue;
            }
            const int words = answerWords(it->second);
            if (words > 2)
                check.add(paths::levelqiz, q,
                          "expected answer \"" + shownText(it->second) + "\" has more than two words");
            // An answer of three words is reported above and not counted here, yet it leaves whole
            // true, so its group's count may be reported as well.
            twoWords += words == 2 ? 1 : 0;
        }
        // The count is compared only when all ten answers are present and well formed; otherwise
        // one bad answer would also bring a misleading report about the group.
        if (whole && twoWords != g.twoWordAnswers)
            check.add(paths::levelqiz, g.first,
                      "questions " + n(g.first) + " to " + n(g.last) + " have " + n(twoWords) +
                          " two-word answers; the group has " + n(g.twoWordAnswers));
    }
}

}  // namespace

void checkCourse(CourseCheck& check) {
    if (!check.root()) return;
    for (const char* p : {paths::quizehome, paths::exitt3, paths::levelqiz, paths::ansewer, paths::nextp, paths::prevp})
        check.pathExists(p);
    shell::checkOpener(check, kOpener);
    for (const char* p : {paths::nextp, paths::prevp}) check.takesClicks(p);
    shell::checkClosablePanel(check, quizPanel());
    if (const SymbolDef* panel = check.clip(paths::quizehome))
        if (const SymbolDef* deck = check.holdsChild(paths::quizehome, *panel, names::levelqiz, kPanelOpen, kPanelOpen))
            checkDeck(check, *deck);
    // This reads only the pack's settings, so it runs even when the panel or the deck was not
    // found.
    checkAnswers(check);
}

}  // namespace lp::quiz
