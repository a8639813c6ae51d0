#include "quiz/quiz_table.h"
#include "quiz/section.h"
#include "shell/opener.h"

namespace lp::quiz {

const shell::ClosablePanel& quizPanel() {
    static const shell::ClosablePanel panel = [] {
        shell::ClosablePanel p;
        p.path = paths::quizehome;
        p.closeControl = paths::exitt3Name;
        p.restStop = kPanelRest;
        p.closeFrom = kCloseFrom;
        p.segments.push_back({kPanelOpen, 0, ""});
        return p;
    }();
    return panel;
}

void installDeck(Stage& stage);

namespace {

// Opens the panel: from rest it plays on through its opening frames; from
// anywhere else the jump to the rest frame stops it there at once. The
// opener stops the lesson and cancels a pending pause either way.
void openQuiz(Clip& c) { c.stage().at(paths::quizehome).playFrom(kPanelRest); }

}  // namespace

void install(Stage& stage) {
    shell::installClosablePanel(stage, quizPanel());
    installDeck(stage);
    shell::installOpener(stage, kOpener, "openQuiz", openQuiz);
}

}  // namespace lp::quiz
