/*
 * Captures microphone blocks into one buffer, hands the finished capture to a second buffer and
 * feeds that to an on-demand output sound. Two mode flags turn each control into a toggle: the
 * first click starts its activity, the next one stops it. Opening must come first, since it sets
 * the microphone and sound that the handlers use. Audio handlers then run between clicks, and
 * reaching the capture bound or the end of playback changes modes without a click.
 */
#include "recorder/recorder.h"

#include <algorithm>
#include <cmath>

#include "recorder/recorder_table.h"

namespace lp::recorder {

static_assert(kFramesPerRequest <= kMaxRequestFrames, "the feeder answers within what a request takes");
static_assert(kCaptureRate == kOutputRate, "a recording plays back at the speed it was captured");

namespace {
constexpr HandlerKey kMicKey = "micSampleDataHandler";
constexpr HandlerKey kFeederKey = "playbackSampleHandler";
constexpr HandlerKey kCompleteKey = "onSC";
}  // namespace

Recorder::Recorder(Stage& stage, std::size_t captureLimit)
    : stage_(stage), captureLimit_(captureLimit), soundBytes_(captureLimit) {}

void Recorder::open() {
    // A capture that an earlier opening left running ends here, unrecorded,
    // so that it never appends to a buffer this opening does not show.
    if (delivering_) {
        // Removing the last handler can first deliver a remaining block, so this precedes the
        // meter reset and the new buffers.
        delivering_->offSampleData(kMicKey);
        delivering_ = nullptr;
        at(paths::recLab).stopAt(kIdleFrame);
        at(paths::recMesg).stopAt(kIdleFrame);
        at(paths::recMeter).stopAt(1);
    }
    soundBytes_ = SampleBuffer(captureLimit_);
    soundO_ = SampleBuffer();
    sound_ = stage_.host().soundOutput().createSound();
    mic_ = &stage_.host().microphone();
    recMode_ = false;
    playMode_ = false;
    at(paths::recLab).setTakesPointer(false);
    at(paths::playLab).setTakesPointer(false);
    // Locking works only while a shared_ptr owns the recorder; otherwise the clicks do nothing.
    std::weak_ptr<Recorder> self = weak_from_this();
    at(paths::recBtn).on(Event::Click, "onRecord", [self](Clip&) {
        if (auto r = self.lock()) r->onRecord();
    });
    at(paths::playBtn).on(Event::Click, "onPlay", [self](Clip&) {
        if (auto r = self.lock()) r->onPlay();
    });
    hidePlayUI();
    init();
}

void Recorder::init() {
    mic_->setSilenceLevel(kSilenceLevel);
    mic_->setGain(kGain);
    mic_->setRate(kRateSetting);
}

void Recorder::onRecord() {
    if (!recMode_) {
        // On failure the mode stays idle and the message frame chosen by startRecord stays
        // visible.
        if (!startRecord()) return;
        recMode_ = true;
        at(paths::recLab).stopAt(kActiveFrame);
        at(paths::recMesg).playFrom(kActiveFrame);
    } else {
        // Cleared before stopRecord, because a last block delivered there may fill the buffer and
        // must not toggle recording again.
        recMode_ = false;
        at(paths::recLab).stopAt(kIdleFrame);
        at(paths::recMesg).stopAt(kIdleFrame);
        at(paths::recMeter).stopAt(1);
        stopRecord();
        showPlayUI();
    }
}

void Recorder::onPlay() {
    if (!playMode_) {
        playMode_ = true;
        at(paths::playLab).stopAt(kActiveFrame);
        at(paths::playMesg).playFrom(kActiveFrame);
        showRecordUI(false);
        playSound();
    } else {
        playMode_ = false;
        at(paths::playLab).stopAt(kIdleFrame);
        at(paths::playMesg).stopAt(kIdleFrame);
        showRecordUI(true);
        // The next start goes on from the sample after the last one heard.
        const std::int64_t heard = ch_ ? ch_->framesHeard() : 0;
        // The heard count is read before this call because it becomes 0 after a stop. With a start
        // at 0, 8,192 frames fed and 5,000 heard, the position returns from byte 32,768 to 20,000.
        stopSound();
        soundO_.setPosition(playFrom_ + static_cast<std::size_t>(heard) * sizeof(float));
    }
}

bool Recorder::startRecord() {
    if (!mic_) return false;
    // Only a refusal blocks the capture; an undetermined permission goes on.
    if (mic_->permission() == MicPermission::Denied) {
        at(paths::recMesg).stopAt(kMicRefusedFrame);
        return false;
    }
    delivering_ = mic_;
    std::weak_ptr<Recorder> self = weak_from_this();
    mic_->onSampleData(kMicKey, [self](const SampleBytes& block) {
        if (auto r = self.lock()) r->micSampleDataHandler(block);
    });
    // Asked after registering, since registration starts the capture and that attempt can reveal a
    // missing device.
    if (mic_->found()) return true;
    mic_->offSampleData(kMicKey);
    delivering_ = nullptr;
    at(paths::recMesg).stopAt(kNoMicFrame);
    return false;
}

void Recorder::stopRecord() {
    // Comes before the copy so that the final partial block is included.
    if (delivering_) delivering_->offSampleData(kMicKey);
    delivering_ = nullptr;
    soundBytes_.setPosition(0);
    soundO_.clear();
    // The one copy of the capture; soundBytes then gives its memory back.
    soundO_.append(soundBytes_.data() + soundBytes_.position(), soundBytes_.bytesAvailable());
    soundO_.setPosition(0);
    soundBytes_.release();
}

void Recorder::micSampleDataHandler(const SampleBytes& block) {
    const std::size_t whole = block.samples() * sizeof(float);
    // The append cuts off at the limit, so the length can equal it but never exceed it.
    soundBytes_.append(block.data(), whole);
    showLevel(block);
    // At the bound the capture ends as a click on the record toggle would end
    // it; a playback under way stops first, as the learner would have to
    // stop it before that click, so the hand-over never rewrites soundO
    // while the feeder reads it.
    if (soundBytes_.length() >= captureLimit_ && recMode_) {
        if (playMode_) onPlay();
        onRecord();
    }
}

void Recorder::showLevel(const SampleBytes& block) {
    float peak = 0;
    for (std::size_t i = 0; i < block.samples(); ++i) peak = std::max(peak, std::fabs(block.sample(i)));
    int bars = 0;
    // Silence skips the logarithm, which would be minus infinity. A peak of 0.5 is about -6 dB: 54
    // / 60 * 10 rounds up to 9 bars, frame 10.
    if (peak > 0) {
        double db = 20 * std::log10(std::min(peak, 1.0f));
        bars = static_cast<int>(std::ceil((db + kMeterFloorDb) / kMeterFloorDb * kMeterBars));
        bars = std::clamp(bars, 0, kMeterBars);
    }
    at(paths::recMeter).stopAt(1 + bars);
}

void Recorder::playSound() {
    // Saved before the feeder advances the position.
    playFrom_ = soundO_.position();
    std::weak_ptr<Recorder> self = weak_from_this();
    sound_->onSampleRequest(kFeederKey, [self](SampleBytes& out) {
        if (auto r = self.lock()) r->playbackSampleHandler(out);
    });
    ch_ = sound_->play();
    // Attached in time, as the first sample request waits until the current handler returns.
    ch_->onComplete(kCompleteKey, [self] {
        if (auto r = self.lock()) r->onSC();
    });
}

void Recorder::stopSound() {
    if (sound_) sound_->offSampleRequest(kFeederKey);
    if (ch_) {
        ch_->stop();
        ch_->offComplete(kCompleteKey);
    }
}

void Recorder::playbackSampleHandler(SampleBytes& out) {
    // A short answer ends the sound: 10,000 samples give 8,192 frames, then 1,808, below the 2,048
    // minimum. Exactly 8,192 samples end with an empty answer.
    for (int i = 0; i < kFramesPerRequest && soundO_.bytesAvailable() >= sizeof(float); ++i) {
        const float s = soundO_.readFloat();
        out.writeFloat(s);  // left
        out.writeFloat(s);  // right
    }
}

void Recorder::onSC() {
    stage_.host().log("SOUND_COMPLETE");
    stopSound();
    // A completed playback starts over next time, whereas a stopped one resumes.
    soundO_.setPosition(0);
    playMode_ = false;
    at(paths::playLab).stopAt(kIdleFrame);
    at(paths::playMesg).stopAt(kIdleFrame);
    showRecordUI(true);
}

void Recorder::showPlayUI() {
    at(paths::playBtn).setVisible(true);
    at(paths::playLab).setVisible(true);
}

void Recorder::hidePlayUI() {
    at(paths::playBtn).setVisible(false);
    at(paths::playLab).setVisible(false);
}

// Hidden while playback runs, shown again when it stops or completes.
void Recorder::showRecordUI(bool shown) {
    at(paths::recBtn).setVisible(shown);
    at(paths::recLab).setVisible(shown);
}

}  // namespace lp::recorder
