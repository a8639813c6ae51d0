#include "shell/control_bar.h"

#include <string>

#include "lesson/pause_timer.h"
#include "lesson/tracks.h"

namespace lp::shell {

using lesson::resetPauseTimer;

void onPlay(Clip& c) {
    lesson::resumeTrack(c.stage(), "mysound");
    resetPauseTimer(c.stage());
}

void onPause(Clip& c) {
    lesson::stopAllTracks(c.stage());
    resetPauseTimer(c.stage());
}

void onStop(Clip& c) {
    lesson::silenceAndRewindAllTracks(c.stage());
    resetPauseTimer(c.stage());
}

void onNext(Clip& c) {
    c.stage().at("txtcon").stepForward();
    resetPauseTimer(c.stage());
}

void onPrev(Clip& c) {
    c.stage().at("txtcon").stepBack();
    resetPauseTimer(c.stage());
}

void onTextToggle(Clip& c) {
    Clip& txt = c.stage().at("txtcon");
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

void onColourToggle(Clip& c) { toggleGroup(c.stage(), {"orangecolor", "witecolor", "bluecolor"}); }
void onOrange(Clip& c) { c.stage().at("txtcon").setColourTransform(kOrange); }
void onWhite(Clip& c) { c.stage().at("txtcon").setColourTransform(kWhite); }
void onBlue(Clip& c) { c.stage().at("txtcon").setColourTransform(kBlue); }

void onClock(Clip& c) { toggleGroup(c.stage(), {"movieClip_5", "movieClip_6", "timerr"}); }
void onPauseLonger(Clip& c) { c.stage().at("timerr").stepForward(); }
void onPauseShorter(Clip& c) { c.stage().at("timerr").stepBack(); }

void onLessonMovieBack(Clip& c) { c.stage().at("lessonmovie").stepBack(); }
void onLessonMovieForward(Clip& c) { c.stage().at("lessonmovie").stepForward(); }

void installVolumeSlider(Stage& stage) {
    stage.addFrameAction(kVolumeSlider, 1, [](Clip& slider) {
        // The transform lives as long as the slider clip: volume 1, centre.
        auto transform = std::make_shared<SoundTransform>();
        Clip& sc = slider.stage().at(std::string(kVolumeSlider) + "/sc");
        sc.on(Event::ThumbDrag, "setVolume", [transform](Clip& thumb) {
            transform->volume = thumb.value();
            thumb.stage().setSoundTransform(*transform);
        });
    });
}

}  // namespace lp::shell
