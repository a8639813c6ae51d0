#pragma once
// The eight grammar narration clips inside Gsoundg: audio track clips at 24
// frames a second whose slide cues step their deck. Frame 1 is idle (stop),
// frame 2 starts the narration, each label lies on the frame after the cue
// that brings the deck onto its slide, and the stop frame ends the clip.
// Plain data, checked as it compiles; the course build lays the narration
// out on exactly these frames.

#include <array>
#include <string>

#include "grammar/board_table.h"

namespace lp::grammar {

inline constexpr int kNarrationIdle = 1;
inline constexpr int kNarrationFirst = 2;
inline constexpr int kMaxCues = 3;

struct NarrationClip {
    const char* name;
    int deck;        // gramarN
    int firstSlide;  // the slide whose narration starts on frame 2
    int cueCount;
    std::array<int, kMaxCues> cues;  // each steps the deck forward
    // The label of the slide each cue brings the deck onto; none at a
    // hand-over, where the deck's other clip takes the slide.
    std::array<const char*, kMaxCues> labels;
    int stop;  // the last frame; equal to the last cue at a hand-over
};

// In the order in which stop all narration stops them.
inline constexpr std::array<NarrationClip, 8> kNarration{{
    {"l1", 1, 2, 3, {2300, 3791, 7483}, {"l1", "l2", "l3"}, 9929},
    {"l2", 2, 2, 2, {5769, 9394, 0}, {"l1", nullptr, nullptr}, 9394},
    {"l3", 3, 2, 1, {8027, 0, 0}, {nullptr, nullptr, nullptr}, 8027},
    {"l4p1", 4, 2, 1, {5632, 0, 0}, {"l1", nullptr, nullptr}, 9527},
    {"l4p2", 2, 4, 3, {6894, 9145, 12880}, {"l3", "l4", "l5"}, 13729},
    {"l4p3", 3, 3, 2, {6290, 11046, 0}, {"l3", "l4", nullptr}, 16700},
    {"l5", 5, 2, 3, {5748, 11510, 15626}, {"l1", "l2", "l3"}, 18136},
    {"l6", 6, 2, 1, {6374, 0, 0}, {"l1", nullptr, nullptr}, 9964},
}};

inline std::string narrationPath(const NarrationClip& c) { return std::string(paths::gsoundg) + "/" + c.name; }

// Where a label lies: on the first frame after its cue, so that a jump to it
// never runs the cue again.
constexpr int labelFrame(const NarrationClip& c, int cueIndex) {
    return c.cues[static_cast<std::size_t>(cueIndex)] + 1;
}

// One slide's stretch of a clip: from frame 2 or the slide's label up to the
// frame of the next cue or the stop frame (not included).
struct Stretch {
    int slide, from, to;
    const char* label;  // nullptr: frame 2
};
constexpr int stretchCount(const NarrationClip& c) {
    const bool handOver = c.stop == c.cues[static_cast<std::size_t>(c.cueCount - 1)];
    return c.cueCount + (handOver ? 0 : 1);
}
constexpr Stretch stretch(const NarrationClip& c, int i) {
    const int from = i == 0 ? kNarrationFirst : labelFrame(c, i - 1);
    const int to = i < c.cueCount ? c.cues[static_cast<std::size_t>(i)] : c.stop;
    return {c.firstSlide + i, from, to, i == 0 ? nullptr : c.labels[static_cast<std::size_t>(i - 1)]};
}

namespace detail {
constexpr bool narrationKeepsItsFrames() {
    for (const NarrationClip& c : kNarration) {
        if (c.cueCount < 1 || c.cueCount > kMaxCues) return false;
        int last = kNarrationFirst;
        for (int i = 0; i < c.cueCount; ++i) {
            const int cue = c.cues[static_cast<std::size_t>(i)];
            if (cue <= last + 1) return false;
            last = cue;
            const bool lastCue = i == c.cueCount - 1;
            const bool handOver = lastCue && c.stop == cue;
            if ((c.labels[static_cast<std::size_t>(i)] == nullptr) != handOver) return false;
        }
        if (c.stop < last) return false;
        for (int i = 0; i < stretchCount(c); ++i)
            if (stretch(c, i).to <= stretch(c, i).from) return false;
    }
    return true;
}
}  // namespace detail
static_assert(detail::narrationKeepsItsFrames(),
              "cues rise after frame 2, a label follows every cue but a hand-over, each stretch holds frames");

}  // namespace lp::grammar
