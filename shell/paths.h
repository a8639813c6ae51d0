#pragma once
// The clips the application shell commands, by their paths from the root
// scene, and the root frames on which it wires its controls.

#include <array>
#include <string_view>

#include "shell/root_scene.h"

namespace lp::shell::paths {

// Transport.
inline constexpr const char* playb = "playb";
inline constexpr const char* stopb = "stopb";
inline constexpr const char* puseb = "puseb";
inline constexpr const char* nextb = "nextb";
inline constexpr const char* prevb = "prevb";
// Beside the transport: the page's sentence again.
inline constexpr const char* replayb = "replayb";
// Text visibility and colour.
inline constexpr const char* s1a = "s1a";
inline constexpr const char* color = "color";
inline constexpr const char* orangecolor = "orangecolor";
inline constexpr const char* witecolor = "witecolor";
inline constexpr const char* bluecolor = "bluecolor";
// The pause selector's opener and arrows (the selector is the lesson's).
inline constexpr const char* clock = "clock";
inline constexpr const char* movieClip_5 = "movieClip_5";
inline constexpr const char* movieClip_6 = "movieClip_6";
// The lesson movie and its arrows.
inline constexpr const char* lessonmovie = "lessonmovie";
inline constexpr const char* pervl = "pervl";
inline constexpr const char* nextl = "nextl";
// The volume slider and its thumb.
inline constexpr const char* volumeslider = "volumeslider";
inline constexpr const char* volumesliderThumb = "volumeslider/sc";
// The playing speed.
inline constexpr const char* speedb = "speedb";
// Exit.
inline constexpr const char* exitb = "exitb";
// The grammar opener, whose hand cursor the root scene switches on.
inline constexpr const char* a1 = "a1";

// Every path above that the content must provide.
inline constexpr std::array<std::string_view, 21> kRequired{
    playb,     stopb, puseb,       nextb,       prevb,       s1a,   color, orangecolor,  witecolor,
    bluecolor, clock, movieClip_5, movieClip_6, lessonmovie, pervl, nextl, volumeslider, volumesliderThumb,
    exitb,     a1,    replayb};

}  // namespace lp::shell::paths
