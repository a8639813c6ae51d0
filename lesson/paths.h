#pragma once
// The clips the lesson player commands, by their paths from the root scene.
// Other sections reach the lesson's clips through these names too.

#include <array>
#include <string>
#include <string_view>

#include "content/clip_path.h"

namespace lp::lesson::paths {

inline constexpr const char* txtcon = "txtcon";  // the sentence pages
inline constexpr const char* persons = "persons";
inline constexpr const char* lessontitel = "lessontitel";
inline constexpr const char* conver1 = "conver1";     // the conversation card
inline constexpr char timerrName[] = "timerr";        // the pause selector
inline constexpr char delaytimeName[] = "delaytime";  // the pause timer, inside it
inline constexpr auto kDelaytimePath = joinPath(timerrName, delaytimeName);
inline constexpr const char* timerr = timerrName;
inline constexpr const char* delaytime = kDelaytimePath.data();
inline constexpr const char* lessonmenu = "lessonmenu";
inline constexpr const char* mysound = "mysound";
inline constexpr const char* mysound2 = "mysound2";
inline constexpr const char* mysound3 = "mysound3";

// The lesson button of lesson k: "lessonmenu/lesson3".
inline std::string lessonButton(int k) { return std::string(lessonmenu) + "/lesson" + std::to_string(k); }

inline constexpr std::array<std::string_view, 10> kRequired{txtcon,    persons, conver1,  lessontitel, timerr,
                                                            delaytime, mysound, mysound2, mysound3,    lessonmenu};

}  // namespace lp::lesson::paths
