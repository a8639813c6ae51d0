#pragma once
// The shadowing mode: at each repetition pause the microphone records the
// learner's take from the sentence's cue; then the speaker's sentence and
// the take play one after the other, the strip shows the two melodies, and
// the pause ends as usual, held for as long as that takes.
//
// Every handler runs on the thread that runs frame actions and clicks, one
// at a time (runtime/audio_api.h). The take's buffer is reserved when the
// mode comes on, for the longest pause; a block never grows it.

#include <memory>
#include <vector>

#include "melody/curve.h"
#include "runtime/audio_api.h"
#include "runtime/stage.h"

namespace lp::shadowing {

class Shadowing : public std::enable_shared_from_this<Shadowing> {
public:
    enum class State { Off, Waiting, Capturing, PlayingModel, PlayingTake };

    explicit Shadowing(Stage& stage) : stage_(stage) {}

    // The mode's toggle: on when the microphone is allowed (asked for when
    // it has not been), else it says so and stays off.
    void toggle();
    void toggleLoop();
    // A sentence's cue: the take begins, or the model replayed has ended.
    void onCue(int page);
    // The pause of the setting in force is about to end.
    void onPauseEnding();
    // The pause has ended and the pages move on (or, looping, the sentence
    // plays again).
    void onPauseEnded();
    // A page is entered: whatever belonged to the page before ends.
    void onPageEntered(int page);
    // Model and take again, while the page that made the take is shown.
    void again();

    void micBlock(const SampleBytes& block);
    void feed(SampleBytes& out);
    void takeEnded();

    State state() const { return state_; }
    bool on() const { return state_ != State::Off; }
    bool looping() const { return loop_; }
    const std::vector<float>& take() const { return take_; }
    const melody::Curve& takeCurve() const { return curve_; }
    int takePage() const { return takePage_; }
    // Samples of the take before the first block that sounded.
    std::size_t leadIn() const { return leadIn_; }

private:
    void finishCapture();
    void stopCapture();
    void holdTimer();
    void releaseTimer();
    void playModel();
    void stopTake();
    void show();
    void say(const char* words);

    Stage& stage_;
    State state_ = State::Off;
    bool loop_ = false;
    std::vector<float> take_;
    melody::Curve curve_;
    int page_ = 0;      // the page whose pause is under way
    int takePage_ = 0;  // the page the take belongs to
    int rate_ = 0;
    bool heard_ = false;
    std::size_t quietSamples_ = 0, leadIn_ = 0;
    int heldFrame_ = 0;  // the timer's frame while it is held; 0: not held
    Microphone* delivering_ = nullptr;
    std::shared_ptr<OutputSound> sound_;
    std::shared_ptr<Playback> playback_;
    std::size_t readAt_ = 0;
};

}  // namespace lp::shadowing
