#include "shell/control_bar.h"

#include <string>

#include "lesson/operations.h"
#include "lesson/paths.h"
#include "shell/paths.h"

namespace lp::shell {

using lesson::resetPauseTimer;

void onPlay(Clip& c) { lesson::playPageShown(c.stage()); }

void onPause(Clip& c) {
    lesson::stopAllTracks(c.stage());
    resetPauseTimer(c.stage());
}

void onStop(Clip& c) {
    lesson::silenceAndRewindAllTracks(c.stage());
    resetPauseTimer(c.stage());
}

void onNext(Clip& c) {
    c.stage().at(lesson::paths::txtcon).stepForward();
    resetPauseTimer(c.stage());
}

void onPrev(Clip& c) {
    c.stage().at(lesson::paths::txtcon).stepBack();
    resetPauseTimer(c.stage());
}

void onReplay(Clip& c) { lesson::replaySentence(c.stage()); }

void onTextToggle(Clip& c) {
    Clip& txt = c.stage().at(lesson::paths::txtcon);
    txt.setVisible(!txt.visible());
}

namespace {
// A group shown and hidden together follows the visibility of its first
// member.
void toggleGroup(Stage& s, std::initializer_list<const char*> group) {
    bool show = !s.at(*group.begin()).visible();
    for (const char* p : group) s.at(p).setVisible(show);
}
}  // namespace

void onColourToggle(Clip& c) { toggleGroup(c.stage(), {paths::orangecolor, paths::witecolor, paths::bluecolor}); }

namespace {
// Recolours the text, then shows which swatch is in force: the chosen one
// stands on its chosen look, the others on their plain one. A swatch whose
// content has no chosen look is left as it is.
void choose(Clip& swatch, const ColourTransform& t) {
    Stage& s = swatch.stage();
    s.at(lesson::paths::txtcon).setColourTransform(t);
    for (const char* p : {paths::orangecolor, paths::witecolor, paths::bluecolor}) {
        Clip& sw = s.at(p);
        if (sw.totalFrames() >= kSwatchChosen) sw.stopAt(&sw == &swatch ? kSwatchChosen : kSwatchPlain);
    }
}
}  // namespace

void onOrange(Clip& c) { choose(c, kOrange); }
void onWhite(Clip& c) { choose(c, kWhite); }
void onBlue(Clip& c) { choose(c, kBlue); }

void onClock(Clip& c) { toggleGroup(c.stage(), {paths::movieClip_5, paths::movieClip_6, lesson::paths::timerr}); }
void onPauseLonger(Clip& c) { c.stage().at(lesson::paths::timerr).stepForward(); }
void onPauseShorter(Clip& c) { c.stage().at(lesson::paths::timerr).stepBack(); }

void onLessonMovieBack(Clip& c) { c.stage().at(paths::lessonmovie).stepBack(); }
void onLessonMovieForward(Clip& c) { c.stage().at(paths::lessonmovie).stepForward(); }

void installVolumeSlider(Stage& stage) {
    stage.addFrameAction(paths::volumeslider, 1, [](Clip& slider) {
        // The transform lives as long as the slider clip: volume 1, centre.
        auto transform = std::make_shared<SoundTransform>();
        Clip& sc = slider.stage().at(paths::volumesliderThumb);
        sc.on(Event::ThumbDrag, "setVolume", [transform](Clip& thumb) {
            transform->volume = thumb.value();
            thumb.stage().setSoundTransform(*transform);
        });
    });
}

}  // namespace lp::shell
