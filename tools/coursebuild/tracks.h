#pragma once
// The layout of one lesson track: where each sentence's label and cue frame
// lie and where its clip starts in the track's one recording. Frame 1 is
// the idle frame; sentence k's label stands on frame L and its speech starts
// at L's time, (L - 1) / fps; its cue frame is the first frame at or after
// the end of the speech plus a short tail; the next label follows on the
// frame after the cue. After the last sentence the closing line runs from
// the frame after that cue to one more cue frame, which no label leads to.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/coursebuild/audio.h"

namespace cb {

struct TrackEntry {
    int page = 0;                // 0: the closing line
    long long samples = 0;       // the clip's length
    std::filesystem::path file;  // the cached clip; empty: silence
};

struct TrackLayout {
    std::string name;
    int frames = 0;
    std::map<std::string, int> labels;  // "s" + page -> frame
    std::vector<int> cues;              // strictly increasing
    std::vector<long long> starts;      // the first sample of each entry
    long long totalSamples = 0;         // the whole recording, frames long
    double spokenSeconds = 0;           // the clips alone
};

// The first sample of frame f at the course's rate and frame rate.
long long frameSample(int frame);

// `entries`: the sentences in page order, then the closing line.
TrackLayout layoutTrack(const std::string& name, const std::vector<TrackEntry>& entries);

// The track's recording: silence with every clip at its start.
Sound assembleTrack(const TrackLayout& layout, const std::vector<TrackEntry>& entries);

}  // namespace cb
