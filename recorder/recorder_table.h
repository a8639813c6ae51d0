#pragma once
// The voice recorder's facts: the frames of the panel Recordd and of the
// clips inside it, the paths it commands, and the bound on a capture. Plain
// data, checked as it compiles; the course build lays the panel out from it.

#include <cstddef>

#include "content/clip_path.h"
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

// The instance names, each written once: the panel and the children it
// commands (exitt2 its close control); the paths are built from them.
namespace names {
inline constexpr char recordd[] = "Recordd";
inline constexpr char recBtn[] = "rec_btn";
inline constexpr char recLab[] = "rec_lab";
inline constexpr char recMesg[] = "rec_mesg";
inline constexpr char recMeter[] = "rec_meter";
inline constexpr char playBtn[] = "play_btn";
inline constexpr char playLab[] = "play_lab";
inline constexpr char playMesg[] = "play_mesg";
inline constexpr char exitt2[] = "exitt2";
inline constexpr auto recBtnPath = joinPath(recordd, recBtn);
inline constexpr auto recLabPath = joinPath(recordd, recLab);
inline constexpr auto recMesgPath = joinPath(recordd, recMesg);
inline constexpr auto recMeterPath = joinPath(recordd, recMeter);
inline constexpr auto playBtnPath = joinPath(recordd, playBtn);
inline constexpr auto playLabPath = joinPath(recordd, playLab);
inline constexpr auto playMesgPath = joinPath(recordd, playMesg);
inline constexpr auto exitt2Path = joinPath(recordd, exitt2);
}  // namespace names

namespace paths {
inline constexpr const char* record = "record";  // the opener on the root scene
inline constexpr const char* recordd = names::recordd;
inline constexpr const char* recBtn = names::recBtnPath.data();
inline constexpr const char* recLab = names::recLabPath.data();
inline constexpr const char* recMesg = names::recMesgPath.data();
inline constexpr const char* recMeter = names::recMeterPath.data();
inline constexpr const char* playBtn = names::playBtnPath.data();
inline constexpr const char* playLab = names::playLabPath.data();
inline constexpr const char* playMesg = names::playMesgPath.data();
inline constexpr const char* exitt2 = names::exitt2Path.data();
}  // namespace paths
inline constexpr const char* kCloseControl = names::exitt2;

// Every child of Recordd that the recorder commands, by its own name.
inline constexpr const char* kChildren[] = {names::recBtn,  names::recLab,  names::recMesg,  names::recMeter,
                                            names::playBtn, names::playLab, names::playMesg, names::exitt2};

// The opener is wired when it appears in the intro.
inline constexpr shell::RootControl kOpener{paths::record, 43};

static_assert(kRestFrame == 1 && kOpeningFrom == kRestFrame + 1, "the opening follows the rest frame");
static_assert(kOpenFrame > kOpeningFrom && kClosingFrom == kOpenFrame + 1 && kPanelFrames > kClosingFrom,
              "the panel opens, stands open on one frame and closes after it");
static_assert(kActiveFrame == kIdleFrame + 1 && kMessageFrames > kActiveFrame,
              "captions have an idle and an active frame; messages an animation after their idle frame");
static_assert(kMaxCaptureBytes == 105'840'000 && kMaxCaptureBytes % sizeof(float) == 0, "ten minutes of whole samples");

}  // namespace lp::recorder
