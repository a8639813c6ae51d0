#pragma once
// The vocabulary panel voc: ten lesson segments one after the other, each a
// closable panel of its own. Segment k rests on the frame labelled
// "textls" + k, opens on its open frame and, at its close-end frame, stops
// at its rest label again. Plain data, checked as it compiles.

#include <array>
#include <string>

#include "content/clip_path.h"
#include "shell/root_scene.h"

namespace lp::vocabulary {

struct VocSegment {
    int rest, open, closeEnd;
};
inline constexpr std::array<VocSegment, 10> kVocSegments{{
    {1, 15, 27},
    {28, 42, 54},
    {55, 70, 82},
    {83, 98, 110},
    {111, 126, 138},
    {139, 154, 167},
    {168, 182, 195},
    {196, 210, 223},
    {224, 238, 251},
    {252, 266, 278},
}};
inline constexpr int kVocFrames = kVocSegments.back().closeEnd;

// The rest label of lesson k's segment: "textls3".
inline std::string restLabel(int lesson) { return "textls" + std::to_string(lesson); }

// Lesson k's page inside voc, and on a page whose words fill two sides, the
// control that turns it to the other side.
inline std::string pageName(int lesson) { return "page" + std::to_string(lesson); }
inline constexpr const char* kTurnControl = "turn";

// The instance names, each written once; the paths below are built from them.
inline constexpr char kVocName[] = "voc";
inline constexpr char kCloseControl[] = "exitt";  // inside voc
inline constexpr auto kExittPath = joinPath(kVocName, kCloseControl);

namespace paths {
inline constexpr const char* voc = kVocName;
inline constexpr const char* exitt = kExittPath.data();
inline constexpr const char* vocabulary = "vocabulary";  // the opener on the root scene
}  // namespace paths

// The opener is wired when it appears in the intro.
inline constexpr shell::RootControl kOpener{paths::vocabulary, 37};

namespace detail {
constexpr bool segmentsFollowOneAnother() {
    int next = 1;
    for (const VocSegment& s : kVocSegments) {
        if (s.rest != next || s.open <= s.rest + 1 || s.closeEnd <= s.open) return false;
        next = s.closeEnd + 1;
    }
    return true;
}
}  // namespace detail
static_assert(detail::segmentsFollowOneAnother(),
              "each segment rests, opens after at least one opening frame, and ends before the next one rests");

}  // namespace lp::vocabulary
