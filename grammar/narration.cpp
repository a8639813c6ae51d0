// The narration clips: frame 1 stops a clip (idle), each slide cue steps its
// deck forward, and the stop frame ends the narration.

#include "grammar/deck_table.h"
#include "grammar/narration_table.h"
#include "grammar/operations.h"
#include "grammar/section.h"

namespace lp::grammar {

void stopAllNarration(Stage& stage) {
    for (const NarrationClip& c : kNarration) stage.at(narrationPath(c)).stopAt(kNarrationIdle);
}

void installNarration(Stage& stage) {
    for (const NarrationClip& c : kNarration) {
        const std::string path = narrationPath(c);
        const std::string deckAt = deckPath(c.deck);
        stage.addFrameAction(path, kNarrationIdle, [](Clip& clip) { clip.stop(); });
        for (int i = 0; i < c.cueCount; ++i) {
            const int cue = c.cues[static_cast<std::size_t>(i)];
            if (cue == c.stop) {
                // A hand-over: the clip stops first and the deck's step comes
                // last, so the new slide has the final word. When the deck
                // stood on its start slide (the learner stepped back), slide
                // 2 plays this clip from frame 2 again and it narrates its
                // slide once more, as every other topic does then.
                stage.addFrameAction(path, cue, [deckAt](Clip& clip) {
                    clip.stop();
                    clip.stage().at(deckAt).stepForward();
                });
            } else {
                stage.addFrameAction(path, cue, [deckAt](Clip& clip) { clip.stage().at(deckAt).stepForward(); });
            }
        }
        if (c.stop != c.cues[static_cast<std::size_t>(c.cueCount - 1)])
            stage.addFrameAction(path, c.stop, [](Clip& clip) { clip.stop(); });
    }
}

}  // namespace lp::grammar
