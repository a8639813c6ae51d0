#pragma once
// The sound card's buffer size, as the learner may choose it: the
// --audio-buffer option or the LESSONPLAYER_AUDIO_BUFFER variable.

#include <optional>
#include <string>

namespace lp {

inline constexpr int kDefaultBufferFrames = 512;  // 11.6 ms
inline constexpr int kFewestBufferFrames = 256;
inline constexpr int kMostBufferFrames = 8192;
inline constexpr const char* kBufferFramesVariable = "LESSONPLAYER_AUDIO_BUFFER";

// A whole number of frames in [256, 8192], else 0.
inline int parseBufferFrames(const std::string& text) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    int n = std::stoi(text);
    return n >= kFewestBufferFrames && n <= kMostBufferFrames ? n : 0;
}

}  // namespace lp
