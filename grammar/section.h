#pragma once
// The grammar section: the topic board with its six topic panels and the
// grammar exit, the six grammar stages with their slide decks, and the
// eight narration clips that turn the slides.

#include "content/course_rules.h"
#include "content/speech_check.h"
#include "runtime/stage.h"

namespace lp::grammar {

void install(Stage& stage);
void checkCourse(CourseCheck& check);
// The rules the narration's recorded speech keeps (narration_speech.h).
void checkSpeech(CourseCheck& check, const VoicingReader& read);

// The parts of install(), one per job.
void installBoard(Stage& stage);
void installDecks(Stage& stage);
void installNarration(Stage& stage);

}  // namespace lp::grammar
