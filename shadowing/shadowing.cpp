/*
 * Runs a record-and-compare cycle inside a lesson's repetition pause, as a state machine driven by
 * the lesson's events. A cue moves Waiting to Capturing; silence after speech, a full buffer or
 * the pause's end leads to finishCapture, which holds the pause timer, computes the curve and
 * plays the model. The cue that arrives in PlayingModel starts the take's playback, whose
 * completion returns to Waiting and lets the timer run again.
 */
#include "shadowing/shadowing.h"

#include <algorithm>
#include <cmath>

#include "lesson/operations.h"
#include "lesson/page_table.h"
#include "lesson/paths.h"
#include "melody/pitch.h"
#include "shadowing/shadow_table.h"
#include "shadowing/strip_view.h"

namespace lp::shadowing {

namespace {

constexpr HandlerKey kMicKey = "shadowingTake";
constexpr HandlerKey kFeederKey = "shadowingFeeder";
constexpr HandlerKey kCompleteKey = "shadowingTakeEnded";
constexpr int kFramesPerRequest = 8192;
// The toggle's look when the microphone is not allowed.
constexpr int kNoMicrophoneFrame = 3;

static_assert(kFramesPerRequest <= kMaxRequestFrames, "the feeder answers within what a request takes");

}  // namespace

void Shadowing::toggle() {
    if (on()) {
        // Capture stops before take_ is emptied, because a last block from the microphone is still
        // appended on the way out. Releasing the timer keeps a held pause from staying stopped.
        stopCapture();
        stopTake();
        releaseTimer();
        state_ = State::Off;
        take_ = {};  // the take's memory goes back when the mode goes off
        curve_ = {};
        takePage_ = 0;
        stage_.at(paths::shadowb).stopAt(kOffFrame);
        stage_.at(paths::shadow).stopAt(kOffFrame);
        return;
    }
    Microphone& mic = stage_.host().microphone();
    if (mic.permission() == MicPermission::Denied) {
        stage_.at(paths::shadowb).stopAt(kNoMicrophoneFrame);
        return;
    }
    // The answer to a request comes later; the first cue reads it.
    if (mic.permission() != MicPermission::Granted) mic.requestPermission();
    // micBlock takes its limit from this capacity, and the clear() in onCue leaves it in place, so
    // one reserve serves the takes that follow.
    take_.reserve(kMaxTakeSamples);
    state_ = State::Waiting;
    stage_.at(paths::shadowb).stopAt(kOnFrame);
    stage_.at(paths::shadow).stopAt(kOnFrame);
    const Clip* pages = stage_.find(lesson::paths::txtcon);
    onPageEntered(pages ? pages->currentFrame() : 0);
}

void Shadowing::toggleLoop() {
    loop_ = !loop_;
    stage_.at(paths::loopb).stopAt(loop_ ? kOnFrame : kOffFrame);
}

void Shadowing::onCue(int page) {
    if (state_ == State::Off) return;
    // In this state the cue starts the take's playback instead of a new recording. A held frame of
    // 0 means no pause was running, so the timer is reset.
    if (state_ == State::PlayingModel) {
        // The model has been heard; the cue started a pause of its own,
        // which the one under way replaces.
        if (heldFrame_ > 0)
            stage_.at(lesson::paths::delaytime).stopAt(heldFrame_);
        else
            lesson::resetPauseTimer(stage_);
        state_ = State::PlayingTake;
        readAt_ = 0;
        // The weak pointer lets the handlers do nothing once this object is gone. It needs the
        // object to be owned by a shared_ptr; otherwise it is empty and nothing is fed.
        std::weak_ptr<Shadowing> self = weak_from_this();
        sound_ = stage_.host().soundOutput().createSound();
        sound_->onSampleRequest(kFeederKey, [self](SampleBytes& out) {
            if (auto s = self.lock()) s->feed(out);
        });
        playback_ = sound_->play();
        playback_->onComplete(kCompleteKey, [self] {
            if (auto s = self.lock()) s->takeEnded();
        });
        return;
    }
    stopCapture();
    stopTake();
    Microphone& mic = stage_.host().microphone();
    if (mic.permission() != MicPermission::Granted) {
        // The mode is on here, so toggle() takes its switching-off branch. The frame is set
        // afterwards because that branch leaves the toggle on kOffFrame.
        toggle();
        stage_.at(paths::shadowb).stopAt(kNoMicrophoneFrame);
        return;
    }
    mic.setSilenceLevel(0);
    mic.setGain(50);
    mic.setRate(kRateSetting);
    rate_ = micRateHz(mic.rate());
    take_.clear();
    heard_ = false;
    quietSamples_ = leadIn_ = 0;
    page_ = page;
    state_ = State::Capturing;
    say(kListening);
    delivering_ = &mic;
    std::weak_ptr<Shadowing> self = weak_from_this();
    mic.onSampleData(kMicKey, [self](const SampleBytes& block) {
        if (auto s = self.lock()) s->micBlock(block);
    });
}

void Shadowing::micBlock(const SampleBytes& block) {
    if (state_ != State::Capturing) return;
    const std::size_t n = std::min(block.samples(), take_.capacity() - take_.size());
    double sum = 0;
    const std::size_t before = take_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const float v = block.sample(i);
        take_.push_back(v);  // within the capacity reserved: no allocation
        sum += static_cast<double>(v) * v;
    }
    // Mean power in decibels: a block of constant 0.1 has mean square 0.01 and gives -20. The
    // 1e-20 keeps log10 from zero, so pure silence gives -200, the same as an empty block.
    const double db = n ? 10 * std::log10(sum / static_cast<double>(n) + 1e-20) : -200;
    if (db > kSpeechDb) {
        if (!heard_) leadIn_ = before;
        heard_ = true;
        quietSamples_ = 0;
    } else if (heard_) {
        // Quiet counts only after speech, so a slow start does not end the take; a loud block sets
        // the count back to 0.
        quietSamples_ += n;
    }
    if (!delivering_) return;
    if ((heard_ && static_cast<double>(quietSamples_) >= kSilenceSeconds * rate_) || take_.size() == take_.capacity())
        finishCapture();
}

void Shadowing::onPauseEnding() {
    if (state_ == State::Capturing) finishCapture();
}

void Shadowing::onPauseEnded() {
    if (!loop_) return;
    stage_.at(lesson::paths::txtcon).stop();
    lesson::replaySentence(stage_);
}

// Capture stops first so that a last block is in take_, and may set heard_, before either is read.
void Shadowing::finishCapture() {
    stopCapture();
    holdTimer();
    state_ = State::Waiting;
    if (!heard_) {
        say(kNotHeard);
        releaseTimer();
        return;
    }
    // The learner's curve, here on the thread of frame actions, once.
    curve_ = melody::relativeCurve(melody::pitchTrack(take_, rate_));
    takePage_ = page_;
    show();
    say(kComparing);
    playModel();
}

void Shadowing::stopCapture() {
    // The microphone hands over what it still holds as it lets go: that
    // block joins the take but ends nothing (delivering_ is already null).
    Microphone* mic = delivering_;
    delivering_ = nullptr;
    if (mic) mic->offSampleData(kMicKey);
    // state_ stays Capturing until offSampleData returns, because micBlock drops blocks in any
    // other state.
    if (state_ == State::Capturing) state_ = State::Waiting;
}

// Only a playing timer is held; one already stopped records 0, so releaseTimer will not start it.
void Shadowing::holdTimer() {
    Clip& timer = stage_.at(lesson::paths::delaytime);
    heldFrame_ = timer.isPlaying() ? timer.currentFrame() : 0;
    if (heldFrame_ > 0) timer.stop();
}

void Shadowing::releaseTimer() {
    if (heldFrame_ > 0) stage_.at(lesson::paths::delaytime).play();
    heldFrame_ = 0;
}

void Shadowing::playModel() {
    state_ = State::PlayingModel;
    lesson::playTrackFromSentence(stage_, lesson::trackOf(takePage_), takePage_);
}

void Shadowing::again() {
    if (state_ != State::Waiting || takePage_ == 0) return;
    const Clip* pages = stage_.find(lesson::paths::txtcon);
    if (!pages || pages->currentFrame() != takePage_) return;
    holdTimer();
    say(kComparing);
    playModel();
}

void Shadowing::feed(SampleBytes& out) {
    // The take plays at the output's rate from whatever rate it was taken at.
    const double step = static_cast<double>(rate_) / kOutputRate;
    for (int i = 0; i < kFramesPerRequest; ++i) {
        // readAt_ counts output frames, not take samples. With a take at half the output rate,
        // step is 0.5 and frames 0, 1, 2, 3 read samples 0, 0, 1, 1.
        const auto at = static_cast<std::size_t>(static_cast<double>(readAt_) * step);
        if (at >= take_.size()) break;
        out.writeFloat(take_[at]);
        out.writeFloat(take_[at]);
        ++readAt_;
    }
}

void Shadowing::takeEnded() {
    stopTake();
    state_ = State::Waiting;
    say("");
    releaseTimer();
}

// Works with nothing playing, and also ends PlayingModel: the model's track is not stopped here,
// but the next cue then starts a recording instead of playing the take.
void Shadowing::stopTake() {
    if (sound_) sound_->offSampleRequest(kFeederKey);
    if (playback_) {
        playback_->stop();
        playback_->offComplete(kCompleteKey);
    }
    playback_ = nullptr;
    if (state_ == State::PlayingTake || state_ == State::PlayingModel) state_ = State::Waiting;
}

void Shadowing::onPageEntered(int page) {
    if (state_ == State::Off) return;
    // Entering again the page the take belongs to keeps its curve and the held timer. Page 0
    // stands for no page and goes on to the reset.
    if (page == takePage_ && page != 0) return;
    stopCapture();
    stopTake();
    // The held frame is forgotten without playing the timer, unlike in releaseTimer: that pause
    // belonged to the page before.
    heldFrame_ = 0;
    takePage_ = 0;
    page_ = page;
    curve_ = {};
    show();
}

void Shadowing::show() {
    const int page = takePage_ ? takePage_ : page_;
    const auto& melodies = stage_.pack().melodies;
    const auto it = melodies.find(page);
    const StripView v = it == melodies.end() ? StripView{} : stripView(it->second, curve_);
    for (int c = 0; c < kColumns; ++c) {
        // A default StripView holds zeros rather than kOffFrame, so a page without a melody gets
        // the off frame here.
        stage_.at(paths::modelDot(c)).stopAt(it == melodies.end() ? kOffFrame : v.model[static_cast<std::size_t>(c)]);
        stage_.at(paths::takeDot(c)).stopAt(it == melodies.end() ? kOffFrame : v.take[static_cast<std::size_t>(c)]);
    }
    for (int w = 0; w < kWords; ++w) {
        const auto slot = static_cast<std::size_t>(w);
        if (slot < v.words.size()) {
            stage_.at(paths::word(w)).stopAt(v.words[slot].frame);
            stage_.at(paths::wordText(w)).setText(v.words[slot].text);
        } else {
            stage_.at(paths::word(w)).stopAt(kOffFrame);
        }
    }
}

void Shadowing::say(const char* words) { stage_.at(paths::mesg).setText(words); }

}  // namespace lp::shadowing
