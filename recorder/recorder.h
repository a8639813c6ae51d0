#pragma once
// The recorder's state and handlers: the capture buffer soundBytes, the
// recording soundO, the output sound and its playback, the microphone and
// the two modes, held by the panel Recordd and set afresh at each opening.
//
// Every handler runs on the thread that runs frame actions and clicks, one
// at a time (runtime/audio_api.h): the buffers take no locks.

#include <memory>

#include "recorder/sample_buffer.h"
#include "runtime/audio_api.h"
#include "runtime/stage.h"

namespace lp::recorder {

class Recorder : public std::enable_shared_from_this<Recorder> {
public:
    explicit Recorder(Stage& stage, std::size_t captureLimit);

    // The open frame action after the close control is wired and the panel
    // stopped: fresh buffers and sound, the modes, the controls, init.
    void open();

    void onRecord();
    void onPlay();
    // Starts the capture; false, with the reason shown, when there is
    // nothing to record from.
    bool startRecord();
    void stopRecord();
    void micSampleDataHandler(const SampleBytes& block);
    void playSound();
    void stopSound();
    void playbackSampleHandler(SampleBytes& out);
    void onSC();
    void showPlayUI();
    void hidePlayUI();
    void init();

    bool recMode() const { return recMode_; }
    bool playMode() const { return playMode_; }
    const SampleBuffer& soundBytes() const { return soundBytes_; }
    const SampleBuffer& soundO() const { return soundO_; }

private:
    Clip& at(const char* path) const { return stage_.at(path); }
    void showRecordUI(bool shown);
    void showLevel(const SampleBytes& block);

    Stage& stage_;
    const std::size_t captureLimit_;
    SampleBuffer soundBytes_;
    SampleBuffer soundO_;
    std::shared_ptr<OutputSound> sound_;
    std::shared_ptr<Playback> ch_;
    Microphone* mic_ = nullptr;
    // The microphone whose delivery this recorder started and has not
    // stopped: a capture of an earlier opening is stopped at the next one.
    Microphone* delivering_ = nullptr;
    bool recMode_ = false;
    bool playMode_ = false;
    // Where in soundO the running playback began: a stop goes back to the
    // sample last heard, past it, not to what the feeder read ahead.
    std::size_t playFrom_ = 0;
};

}  // namespace lp::recorder
