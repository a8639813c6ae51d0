#pragma once
// The content rules of a lesson course: what a pack must hold for the
// system's sentence pages, lesson tracks, titles and cards to work. The
// system attaches its own actions to these clips and trusts the content to
// fit them; checkCourse finds every place where a pack does not, so that a
// course can be checked before anyone plays it (lessonplayer --check-course).

#include <string>
#include <vector>

#include "runtime/defs.h"

namespace lp {

struct Breach {
    std::string clip;  // the clip's instance name on the root scene, e.g. "mysound"
    int frame = 0;     // the frame of that clip (or of the root, where the rule says so); 0: the whole clip
    std::string rule;  // what is wrong, as one sentence

    // "clip mysound, frame 348: label s5 lies on a cue frame"
    std::string oneLine() const;
};

// Every breach of the pack, in a stable order: the root scene, the sentence
// pages, the portraits, the titles, the cards, then the tracks.
std::vector<Breach> checkCourse(const PackDef& pack);

}  // namespace lp
