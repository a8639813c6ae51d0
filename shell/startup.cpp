#include "shell/startup.h"

#include "shell/control_bar.h"

namespace lp::shell {

namespace {

void wire(Stage& s, const char* control, void (*handler)(Clip&), HandlerKey key) {
    s.at(control).on(Event::Click, key, handler);
}

void onExit(Clip& c) { c.stage().host().exit(0); }

// The sound clips of a background-sound clip, where the content has one.
void backgroundSound(Stage& s, bool play) {
    for (const char* p : {"soundbackground/soundown", "soundbackground/soundup"}) {
        if (Clip* c = s.find(p)) play ? c->play() : c->stop();
    }
}

void setUp(Clip& root) {
    Stage& s = root.stage();
    s.host().enterFullScreen();
    s.onDeactivate("pauseBackgroundSound", [&s] { backgroundSound(s, false); });
    s.onActivate("resumeBackgroundSound", [&s] { backgroundSound(s, true); });
    s.onKeyDown("swallowBack", [](KeyEvent& e) {
        if (e.name == "back") e.preventDefault();
    });
    for (const char* p : {"movieClip_5", "movieClip_6", "timerr"}) s.at(p).setVisible(false);
    s.at("a1").setHandCursor(true);
    wire(s, "playb", onPlay, "play");
    wire(s, "stopb", onStop, "stop");
    wire(s, "puseb", onPause, "pause");
    wire(s, "nextb", onNext, "next");
    wire(s, "prevb", onPrev, "prev");
    wire(s, "clock", onClock, "togglePauseSelector");
    wire(s, "pervl", onLessonMovieBack, "lessonMovieBack");
    wire(s, "nextl", onLessonMovieForward, "lessonMovieForward");
    wire(s, "exitb", onExit, "exit");
    wire(s, "orangecolor", onOrange, "orange");
    wire(s, "bluecolor", onBlue, "blue");
    wire(s, "witecolor", onWhite, "white");
    for (const char* p : {"orangecolor", "witecolor", "bluecolor"}) s.at(p).setVisible(false);
    wire(s, "color", onColourToggle, "toggleSwatches");
}

}  // namespace

void installRootScene(Stage& stage) {
    stage.addFrameAction("/", 1, setUp);
    stage.addFrameAction("/", 12, [](Clip& root) { wire(root.stage(), "s1a", onTextToggle, "toggleText"); });
    stage.addFrameAction("/", 83, [](Clip& root) {
        wire(root.stage(), "movieClip_5", onPauseLonger, "pauseLonger");
        wire(root.stage(), "movieClip_6", onPauseShorter, "pauseShorter");
    });
    stage.addFrameAction("/", 203, [](Clip& root) { root.stop(); });
    installVolumeSlider(stage);
}

}  // namespace lp::shell
