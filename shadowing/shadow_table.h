#pragma once
// The shadowing mode's facts: its controls and the melody strip with their
// frames and paths, the capture's rules and the mode's own words. Plain
// data; the course build lays the strip out from it.

#include <array>
#include <cstddef>
#include <string>

#include "lesson/pause_table.h"
#include "shell/root_scene.h"

namespace lp::shadowing {

// The two toggles (the mode and the loop) and the strip are clips resting on
// frame 1 (off, hidden) or 2 (on, shown).
inline constexpr int kOffFrame = 1;
inline constexpr int kOnFrame = 2;

// The strip's melody: kColumns dots a curve, each a clip that stands on
// frame 1 (no dot) or on 2 + row, row 0 lying kRange semitones below the
// curve's median and row kRows - 1 as far above it.
inline constexpr int kColumns = 64;
inline constexpr int kRows = 17;
inline constexpr double kRange = 8;
inline constexpr int kDotFrames = kRows + 1;
// The words under the speaker's curve: kWords slots, each a clip that stands
// on frame 1 (no word) or on 2 + the column where its word begins.
inline constexpr int kWords = 16;
inline constexpr int kWordFrames = kColumns + 1;

// The capture: from the sentence's cue until the pause ends or, once the
// learner has spoken, kSilenceSeconds of silence. A block is speech when
// louder than kSpeechDb (RMS, dB of full scale).
inline constexpr double kSilenceSeconds = 0.6;
inline constexpr double kSpeechDb = -40;
inline constexpr int kCaptureRate = 44100;
inline constexpr int kRateSetting = 44;
// The longest pause, in seconds: the longest a take can last.
inline constexpr double kLongestPauseSeconds = [] {
    int most = 0;
    for (const auto& p : lesson::kPauseSettings) most = p.endFrame > most ? p.endFrame : most;
    return (most - lesson::kTimerIdleFrame) / 24.0 + 1;
}();
inline constexpr std::size_t kMaxTakeSamples = static_cast<std::size_t>(kLongestPauseSeconds * kCaptureRate);

// The mode's own words.
inline constexpr const char* kListening = "Your turn: say it after the speaker";
inline constexpr const char* kNotHeard = "I didn't hear you";
inline constexpr const char* kNoMicrophone = "Shadowing needs the microphone, which is not allowed";
inline constexpr const char* kComparing = "The speaker, then you";
inline constexpr const char* kLegend = "Speaker: blue   You: orange";

namespace paths {
inline constexpr const char* shadowb = "shadowb";  // the mode's toggle, in the top bar
inline constexpr const char* loopb = "loopb";      // the loop toggle, on the sentence panel
inline constexpr const char* shadow = "shadow";    // the melody strip
inline constexpr const char* mesg = "shadow/mesg";
inline constexpr const char* again = "shadow/again";  // model and take again
inline std::string modelDot(int column) { return std::string(shadow) + "/m" + std::to_string(column); }
inline std::string takeDot(int column) { return std::string(shadow) + "/t" + std::to_string(column); }
inline std::string word(int slot) { return std::string(shadow) + "/w" + std::to_string(slot); }
inline std::string wordText(int slot) { return word(slot) + "/txt"; }
}  // namespace paths

// The controls are wired on the main screen, where they appear.
inline constexpr shell::RootControl kModeControl{paths::shadowb, shell::kMainScreen};
inline constexpr shell::RootControl kLoopControl{paths::loopb, shell::kMainScreen};

static_assert(kOnFrame == kOffFrame + 1, "a toggle has an off and an on frame");
static_assert(kRows == 2 * kRange + 1, "a row a semitone, the middle row the median");
static_assert(kLongestPauseSeconds > 16 && kLongestPauseSeconds < 17.1, "the longest pause lasts 16 s");

}  // namespace lp::shadowing
