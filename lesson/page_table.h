#pragma once
// The ten lessons and the 282 sentence pages: which track speaks each page,
// which pages set the lesson title, and whose portrait each page shows.

#include <array>
#include <string>
#include <vector>

namespace lp::lesson {

inline constexpr int kPages = 282;
inline constexpr int kLessons = 10;

struct LessonInfo {
    int number;
    int firstPage;
    int pageCount;
    const char* speakers;  // the speaker of each page in order: M1, M2, W1, W2
};

const std::array<LessonInfo, kLessons>& lessons();

struct Page {
    int number;
    int lesson;
    bool titlePage;        // sets the lesson title on entering
    const char* track;     // mysound, mysound2 or mysound3
    std::string portrait;  // a label of persons, e.g. "l1woman1"
};

// Page k is pages()[k - 1].
const std::vector<Page>& pages();

// The track that speaks page k.
const char* trackOf(int page);

inline constexpr std::array<const char*, 3> kTracks{"mysound", "mysound2", "mysound3"};

}  // namespace lp::lesson
