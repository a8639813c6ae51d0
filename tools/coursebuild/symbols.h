#pragma once
// The generated symbols of the course pack (lessons.json): the sentence
// pages txtcon, the portraits persons, the titles lessontitel, the cards
// conver1, the how-to strip lessonmovie, the three lesson tracks
// and the vocabulary panel voc with its close control.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/coursebuild/course_sources.h"
#include "tools/coursebuild/tracks.h"

namespace cb {

using Json = nlohmann::ordered_json;

// Pictures the course's art folder lacks are drawn as plain panels, and
// each is reported once through `warn`.
struct ArtLookup {
    std::function<bool(const std::string&)> exists;  // a path relative to the pack, "art/..."
    std::function<void(const std::string&)> warn;
};

// The art file of a portrait and of a lesson's scene picture, relative to
// the pack.
std::string portraitFile(const std::string& label);
std::string sceneFile(int lesson);

Json lessonSymbols(const Course& course, const std::vector<TrackLayout>& tracks, const ArtLookup& art);

// Greedy word wrap with the layout's average character advance: how many
// lines `text` takes at `size` in a box `width` wide.
int wrappedLines(const std::string& text, double size, double width, bool bold = false);

// The round close control of the panels, with its hover look.
Json closeButton();

}  // namespace cb
