#pragma once
// The lesson player's own tables: the ten lessons and the speaker of each of
// their 282 sentence pages, the three tracks that speak them, the title pages,
// the portrait of each page and the conversation card of each lesson. The
// player, the course build, the course check and the tests all read them
// here. Plain data, checked as it compiles; the tracks' names are those of
// lesson/paths.h.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "lesson/paths.h"

namespace lp::lesson {

inline constexpr int kPages = 282;
inline constexpr int kLessons = 10;

struct LessonInfo {
    int number;
    int firstPage;
    int pageCount;
    std::string_view speakers;  // the speaker of each page in order: M1, M2, W1, W2
};

inline constexpr std::array<LessonInfo, kLessons> kLessonTable{{
    {1, 1, 24, "W1 M1 M1 M1 M1 W1 M1 W1 M1 M1 M1 M1 W1 M1 M1 M1 M1 W1 M1 M1 M1 W1 M1 M1"},
    {2, 25, 28, "M1 M2 M1 M2 M1 M2 M1 M2 M1 M2 M1 M2 M1 M2 M1 M2 M2 M1 M2 M1 M2 M1 M2 M1 M2 M1 M2 M1"},
    {3, 53, 22, "W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 M1 M1 M1 M1 W1 M1"},
    {4, 75, 42,
     "M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 M1 W1 M1 W1 W1 M1 W1 M1 W1 M1 W1 W1 M1 W1 M1 W1 W1 M1 "
     "W1 M1 W1 M1 W1 M1 W1"},
    {5, 117, 30, "M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1"},
    {6, 147, 22, "W1 W2 W1 W2 W1 W2 W1 W2 W1 W2 W1 W2 W1 W2 W1 W1 W1 W1 W1 W1 W2 W1"},
    {7, 169, 20, "W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1"},
    {8, 189, 38,
     "M1 W1 M1 W1 M1 W1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 "
     "M1 W1 M1"},
    {9, 227, 24, "W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 M1 M1 W1 M1"},
    {10, 251, 32, "M1 M1 W1 M1 W1 M1 W1 M1 W1 M1 M1 W1 M1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1"},
}};

// The three tracks and the pages each speaks. Frame 1 of a track is its idle
// frame; its first sentence label stands on the frame after it.
struct TrackSpan {
    const char* name;  // the clip, and the id of its sound
    int firstPage, lastPage;
};
inline constexpr std::array<TrackSpan, 3> kTrackSpans{{
    {paths::mysound, 1, 92},
    {paths::mysound2, 93, 188},
    {paths::mysound3, 189, 282},
}};
inline constexpr std::array<const char*, 3> kTracks{kTrackSpans[0].name, kTrackSpans[1].name, kTrackSpans[2].name};
inline constexpr int kTrackIdleFrame = 1;
inline constexpr int kFirstSentenceFrame = 2;

// The conversation card label of each lesson.
inline constexpr std::array<const char*, kLessons> kCardLabels{"L1", "L2", "L3", "L4", "L5",
                                                               "L6", "l7", "l8", "l9", "l10"};

struct Page {
    int number;
    int lesson;
    bool titlePage;        // sets the lesson title on entering
    const char* track;     // mysound, mysound2 or mysound3
    std::string speaker;   // M1, M2, W1 or W2
    std::string portrait;  // a label of persons, e.g. "l1woman1"
};

// Page k is pages()[k - 1].
const std::vector<Page>& pages();
const LessonInfo& lessonInfo(int lesson);
// The track that speaks page k (1 to 282).
const char* trackOf(int page);
// The label of lesson k's first page in txtcon: "l2".."l10"; lesson 1 starts
// on frame 1 and has none.
std::string lessonStartLabel(int lesson);
// The sentence label of page k in its track: "s" + k.
std::string sentenceLabel(int page);
// The portrait label of a speaker of lesson k: "l3man1" for M1 of lesson 3,
// "l6woman2" for W2 of lesson 6.
std::string portraitLabel(int lesson, std::string_view speaker);
const char* cardLabel(int lesson);

// ---- Consistency, checked as the tables compile -----------------------------

namespace detail {
constexpr int codeCount(std::string_view codes) {
    int n = 0;
    for (std::size_t i = 0; i < codes.size(); i += 3) {
        if (i + 2 > codes.size() || (codes[i] != 'M' && codes[i] != 'W') ||
            (codes[i + 1] != '1' && codes[i + 1] != '2'))
            return -1;
        if (i + 2 < codes.size() && codes[i + 2] != ' ') return -1;
        ++n;
    }
    return n;
}
constexpr bool lessonsTileThePages() {
    int next = 1;
    for (std::size_t i = 0; i < kLessonTable.size(); ++i) {
        const LessonInfo& l = kLessonTable[i];
        if (l.number != static_cast<int>(i) + 1 || l.firstPage != next) return false;
        if (codeCount(l.speakers) != l.pageCount) return false;
        next += l.pageCount;
    }
    return next == kPages + 1;
}
constexpr bool tracksTileThePages() {
    int next = 1;
    for (const TrackSpan& t : kTrackSpans) {
        if (t.firstPage != next || t.lastPage < t.firstPage) return false;
        next = t.lastPage + 1;
    }
    return next == kPages + 1;
}
}  // namespace detail

static_assert(detail::lessonsTileThePages(),
              "the lessons must follow one another from page 1 to the last page, one speaker code a page");
static_assert(detail::tracksTileThePages(), "the tracks must speak pages 1 to the last page, each page once");

}  // namespace lp::lesson
