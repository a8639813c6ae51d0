#include <memory>

#include "recorder/recorder.h"
#include "recorder/recorder_table.h"
#include "recorder/section.h"
#include "shell/opener.h"

namespace lp::recorder {

const shell::ClosablePanel& recorderPanel() {
    static const shell::ClosablePanel panel = [] {
        shell::ClosablePanel p;
        p.path = paths::recordd;
        p.closeControl = kCloseControl;
        p.restStop = kRestFrame;
        p.closeFrom = kClosingFrom;
        p.segments.push_back({kOpenFrame, 0, ""});
        return p;
    }();
    return panel;
}

namespace {

// Asks for the microphone while it is not granted (the answer comes later
// and is not awaited) and opens the panel from its first opening frame; the
// opener silences the lesson.
void openRecorder(Clip& c) {
    Stage& s = c.stage();
    Microphone& mic = s.host().microphone();
    if (mic.permission() != MicPermission::Granted) mic.requestPermission();
    s.at(paths::recordd).playFrom(kOpeningFrom);
}

}  // namespace

void install(Stage& stage) {
    // The recorder lives as long as the stage's frame actions; the handlers
    // that the audio system holds reach it weakly.
    auto recorder = std::make_shared<Recorder>(stage, kMaxCaptureBytes);
    shell::installClosablePanel(stage, recorderPanel(), [recorder](Clip&) { recorder->open(); });
    // The message animations loop over their frames after the idle one.
    for (const char* message : {paths::recMesg, paths::playMesg})
        stage.addFrameAction(message, kMessageFrames, [](Clip& self) { self.playFrom(kActiveFrame); });
    shell::installOpener(stage, kOpener, "openRecorder", openRecorder);
}

}  // namespace lp::recorder
