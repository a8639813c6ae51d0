#pragma once
// The sentence clips of the course: each is synthesized sentence by
// sentence (or taken from a real recording, unchanged), then resampled,
// trimmed, joined with pauses and loudness-normalised, and kept
// in a cache folder under a hash of everything that shapes it. A rebuild
// redoes only the clips whose text, voice, recording or processing changed,
// spread over worker threads.

#include <filesystem>
#include <string>
#include <vector>

#include "tools/coursebuild/audio.h"
#include "tools/coursebuild/sentences.h"
#include "tools/coursebuild/speech.h"

namespace cb {

struct ClipRequest {
    std::string where;                // for messages: "course/lessons/03.txt:14"
    std::string text;                 // what is said
    const Voice* voice = nullptr;     // the synthesized voice, when there is no recording
    std::filesystem::path recording;  // a real recording that replaces the voice, if any
    std::string pronunciations;       // the course's own entries for the words of the text
};

// Where each sentence of a synthesized clip lies in it, in samples, and the
// tune its end was given; kept beside the clip ("KEY.spans") for the speech
// report. A recording has none.
struct SentenceSpan {
    long long begin = 0, end = 0;
    Tune tune = Tune::Statement;
    std::string text;
};

struct ClipStats {
    int made = 0, cached = 0, limited = 0;
};

class ClipCache {
public:
    ClipCache(std::filesystem::path dir, Engines engines, int jobs);

    // Makes every clip that is not cached yet; returns each request's cache
    // file, in request order. Throws std::runtime_error naming the request.
    std::vector<std::filesystem::path> prepare(const std::vector<ClipRequest>& requests, ClipStats& stats);

    // The key of a request: a hash over its text and voice settings (or the
    // recording's bytes) and the processing settings.
    static std::string key(const ClipRequest& r);

private:
    struct Workers;          // one worker's engines
    struct SharedSentences;  // the sentences that several clips of a batch say
    // What shapes one sentence's sound within a run (the lexicon is the
    // run's own).
    static std::string sentenceKey(const Voice& v, const std::string& sentence);
    Sound make(const ClipRequest& r, Workers& engines, SharedSentences& shared, bool& limited,
               std::vector<SentenceSpan>& spans) const;

    std::filesystem::path dir_;
    Engines engines_;
    int jobs_;
};

// The length of a cached clip in samples, read from its header.
long long clipSamples(const std::filesystem::path& file);

}  // namespace cb
