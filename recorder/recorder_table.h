#pragma once
// The voice recorder's facts: the frames of the panel Recordd and of the
// clips inside it, the paths it commands, and the bound on a capture. Plain
// data, checked as it compiles; the course build lays the panel out from it.

#include <cstddef>

#include "shell/root_scene.h"

namespace lp::recorder {

// Recordd rests on frame 1, plays its opening on 2..17 into the open frame
// 18, and closes from 19 to its last frame, after which it continues at
// frame 1 and stops there.
inline constexpr int kRestFrame = 1;
inline constexpr int kOpeningFrom = 2;
inline constexpr int kOpenFrame = 18;
inline constexpr int kClosingFrom = 19;
inline constexpr int kPanelFrames = 30;

// Caption clips (rec_lab, play_lab): the idle caption and the active one.
inline constexpr int kIdleFrame = 1;
inline constexpr int kActiveFrame = 2;
// Message clips (rec_mesg, play_mesg): frame 1 idle; 2..kMessageFrames the
// animation, which loops from its last frame back to frame 2.
inline constexpr int kMessageFrames = 24;
// rec_mesg also says why nothing is recorded, each on a frame of its own
// after the animation: no capture device, or the permission refused.
inline constexpr int kNoMicFrame = kMessageFrames + 1;
inline constexpr int kMicRefusedFrame = kMessageFrames + 2;
inline constexpr int kRecMessageFrames = kMicRefusedFrame;
// The level meter rec_meter: frame 1 + n shows n bars lit.
inline constexpr int kMeterBars = 10;
inline constexpr int kMeterFrames = kMeterBars + 1;
// The meter's range: a block whose peak lies at or below this many decibels
// under full scale lights no bar; full scale lights them all.
inline constexpr double kMeterFloorDb = 60;

// Capture: mono 32-bit floats at 44,100 samples per second, at most ten
// minutes of it (105,840,000 bytes).
inline constexpr int kCaptureRate = 44100;
inline constexpr int kMaxCaptureSeconds = 600;
inline constexpr std::size_t kMaxCaptureBytes = std::size_t{kMaxCaptureSeconds} * kCaptureRate * sizeof(float);
// The microphone settings applied at each opening.
inline constexpr double kSilenceLevel = 0;
inline constexpr double kGain = 50;
inline constexpr int kRateSetting = 44;
// The most frames one output request receives.
inline constexpr int kFramesPerRequest = 8192;

namespace paths {
inline constexpr const char* record = "record";  // the opener on the root scene
inline constexpr const char* recordd = "Recordd";
inline constexpr const char* recBtn = "Recordd/rec_btn";
inline constexpr const char* recLab = "Recordd/rec_lab";
inline constexpr const char* recMesg = "Recordd/rec_mesg";
inline constexpr const char* recMeter = "Recordd/rec_meter";
inline constexpr const char* playBtn = "Recordd/play_btn";
inline constexpr const char* playLab = "Recordd/play_lab";
inline constexpr const char* playMesg = "Recordd/play_mesg";
inline constexpr const char* exitt2 = "Recordd/exitt2";
}  // namespace paths
// The close control's name inside the panel.
inline constexpr const char* kCloseControl = "exitt2";

// Every child of Recordd that the recorder commands, by its own name.
inline constexpr const char* kChildren[] = {"rec_btn",  "rec_lab",  "rec_mesg",  "rec_meter",
                                            "play_btn", "play_lab", "play_mesg", "exitt2"};

// The opener is wired when it appears in the intro.
inline constexpr shell::RootControl kOpener{paths::record, 43};

static_assert(kRestFrame == 1 && kOpeningFrom == kRestFrame + 1, "the opening follows the rest frame");
static_assert(kOpenFrame > kOpeningFrom && kClosingFrom == kOpenFrame + 1 && kPanelFrames > kClosingFrom,
              "the panel opens, stands open on one frame and closes after it");
static_assert(kActiveFrame == kIdleFrame + 1 && kMessageFrames > kActiveFrame,
              "captions have an idle and an active frame; messages an animation after their idle frame");
static_assert(kMaxCaptureBytes == 105'840'000 && kMaxCaptureBytes % sizeof(float) == 0, "ten minutes of whole samples");

}  // namespace lp::recorder
