#pragma once
// The speaker's melody of every page, for the shadowing mode: the pitch of
// the page's clip every 10 ms and where its words begin, one small JSON file
// a page (melodies/N.json), named in the manifest's "melodies".

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "tools/coursebuild/course_sources.h"

namespace cb {

struct MelodyFiles {
    std::vector<std::pair<std::filesystem::path, std::string>> files;  // pack path, contents
    nlohmann::json manifest = nlohmann::json::object();                // page -> pack path
};

// `clips[i]` is page i + 1's clip (the course's pages first, as the clip
// requests list them).
MelodyFiles pageMelodies(const Course& course, const std::vector<std::filesystem::path>& clips);

// Where each word of `text` begins over a clip's pitch track: the stretch
// from the first voiced frame to the last, shared out by the words' letters
// (a word's length in letters follows its syllables closely enough to put
// it under its part of the curve).
std::vector<std::pair<std::string, double>> wordStarts(const std::string& text, const std::vector<double>& track);

}  // namespace cb
