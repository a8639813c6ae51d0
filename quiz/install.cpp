#include "lesson/operations.h"
#include "quiz/quiz_table.h"
#include "quiz/section.h"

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
// lesson stops and a pending pause is cancelled either way.
void onQuiz(Clip& c) {
    Stage& s = c.stage();
    s.at(paths::quizehome).playFrom(kPanelRest);
    lesson::stopAllTracks(s);
    lesson::resetPauseTimer(s);
}

}  // namespace

void install(Stage& stage) {
    shell::installClosablePanel(stage, quizPanel());
    installDeck(stage);
    stage.addFrameAction("/", kOpener.frame,
                         [](Clip& root) { root.stage().at(kOpener.name).on(Event::Click, "openQuiz", onQuiz); });
}

}  // namespace lp::quiz
