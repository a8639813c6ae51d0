#pragma once
// The main control bar: transport, text visibility and colour, the pause
// selector and its arrows, the lesson movie arrows and the volume slider.

#include "runtime/colour_transform.h"
#include "runtime/stage.h"

namespace lp::shell {

inline constexpr ColourTransform kOrange{0.996, 0.478, 0.082, 1, 0, 0, 0, 0};
inline constexpr ColourTransform kWhite{10, 10, 10, 1, 0, 0, 0, 0};
// The third swatch: any red above 0 shows at full red; green and blue stay.
inline constexpr ColourTransform kBlue{16711680, 1, 1, 1, 0, 0, 0, 0};
// A swatch's looks: plain, and chosen (the transform in force).
inline constexpr int kSwatchPlain = 1, kSwatchChosen = 2;

void onPlay(Clip&);
void onPause(Clip&);
void onStop(Clip&);
void onNext(Clip&);
void onPrev(Clip&);
void onReplay(Clip&);
void onTextToggle(Clip&);
void onColourToggle(Clip&);
void onOrange(Clip&);
void onWhite(Clip&);
void onBlue(Clip&);
void onClock(Clip&);
void onPauseLonger(Clip&);
void onPauseShorter(Clip&);
void onLessonMovieBack(Clip&);
void onLessonMovieForward(Clip&);

// The volume slider clip's own frame 1: it makes the volume transform and
// follows the thumb drags of its slider sc.
void installVolumeSlider(Stage& stage);

}  // namespace lp::shell
