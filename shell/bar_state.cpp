/*
 * Recomputes the bar's marks from the stage on each run of the watcher's two frame actions,
 * keeping no state of its own, so a change made elsewhere shows without a notification.
 */
#include "shell/bar_state.h"

#include "lesson/operations.h"
#include "lesson/paths.h"
#include "shell/paths.h"

namespace lp::shell {

namespace {

// A clip that is absent or has no second frame is left alone, and stopAt runs only when the frame
// differs.
void mark(Stage& s, const char* path, bool on) {
    Clip* c = s.find(path);
    const int frame = on ? bar::kOn : bar::kOff;
    if (c && c->totalFrames() >= bar::kOn && c->currentFrame() != frame) c->stopAt(frame);
}

void show(Clip& watcher) {
    Stage& s = watcher.stage();
    mark(s, bar::playing, lesson::lessonRunning(s));
    const Clip* txt = s.find(lesson::paths::txtcon);
    mark(s, bar::textOff, txt && !txt->visible());
    const Clip* thumb = s.find(paths::volumesliderThumb);
    mark(s, bar::volumeIcon, thumb && thumb->value() <= 0);
    if (const Clip* strip = s.find(paths::lessonmovie)) {
        mark(s, bar::stripFirst, strip->currentFrame() <= 1);
        mark(s, bar::stripLast, strip->currentFrame() >= strip->totalFrames());
    }
}

}  // namespace

void installBarState(Stage& stage) {
    stage.addFrameAction(bar::watcher, 1, show);
    stage.addFrameAction(bar::watcher, 2, show);
}

}  // namespace lp::shell
