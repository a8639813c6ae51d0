#pragma once
// The grammar narration clips l1 ... l6 inside Gsoundg: each slide's
// narration, synthesized in the course's narrator voice, laid into its
// stretch of the clip (from frame 2 or the slide's label up to the next cue
// or the stop frame, all fixed by the narration table), with a gap to
// repeat in after every repeat line, a pause to answer after every prompt,
// the slide's repeat lines coming round once more while they fit, and its
// closing lines last (tools/coursebuild/narration_layout.h). The layout of
// every slide goes to the cache's narration.tsv for the speech report and
// the course tests. The recording of a clip is redone only when its layout
// or its sentences changed.

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "grammar/narration_table.h"
#include "tools/coursebuild/clips.h"
#include "tools/coursebuild/grammar_sources.h"
#include "tools/coursebuild/lexicon.h"

namespace cb {

struct NarrationTrack {
    const lp::grammar::NarrationClip* clip = nullptr;
    std::vector<int> repeatGaps;  // the frames on which the repeat gaps begin
    double spokenSeconds = 0;
};

struct NarrationBuild {
    std::filesystem::path cache;
    Engines engines;
    int jobs = 1;
    // The course's own pronunciations, which the narration says too.
    const std::vector<Pronunciation>* lexicon = nullptr;
    // The full path of a file of the pack, which the build writes.
    std::function<std::filesystem::path(const std::filesystem::path&)> packFile;
    // Told of a slide whose narration leaves the end of its stretch silent.
    std::function<void(const std::string&)> warn = [](const std::string&) {};
};

// Synthesizes, lays out and records the eight clips. Throws SourceError
// naming the file and slide whose narration does not fit its stretch.
std::vector<NarrationTrack> recordNarration(const std::vector<GrammarTopic>& topics, const NarrationBuild& build,
                                            ClipStats& stats);

// The clips' symbols, and their sounds for the manifest.
void narrationSymbols(const std::vector<NarrationTrack>& tracks, nlohmann::ordered_json& symbols);
void narrationSounds(nlohmann::ordered_json& sounds);

// One line a clip: how long it runs and how much of it is speech.
void printNarrationSummary(const std::vector<NarrationTrack>& tracks);

}  // namespace cb
