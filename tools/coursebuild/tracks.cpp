/*
 * Turns clip lengths into a frame-accurate track and then into one recording. layoutTrack walks
 * the entries with a running frame number and fixes labels, clip starts and cues; assembleTrack
 * copies the clips to those starts. Both work from frameSample, so frames and samples stay in
 * step, and assembleTrack needs the entries in the order they were laid out.
 */
#include "tools/coursebuild/tracks.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "lesson/page_table.h"
#include "tools/coursebuild/layout.h"

namespace cb {

long long frameSample(int frame) {
    using namespace layout;
    // (frame - 1) * rate / fps, rounded to the nearest sample (44,100 / 24
    // is 1837.5 samples a frame).
    return (static_cast<long long>(frame - 1) * kSampleRate + kFps / 2) / kFps;
}

namespace {

// The first frame whose time is at or after sample `s`.
int frameAtOrAfter(long long s) {
    using namespace layout;
    // The division gives only a first guess, because frameSample rounds; the loops settle it. For
    // s = 1839 the guess is frame 2, which starts at 1838, so the answer becomes 3.
    int f = static_cast<int>(s * kFps / kSampleRate) + 1;
    while (frameSample(f) < s) ++f;
    while (f > 1 && frameSample(f - 1) >= s) --f;
    return f;
}

}  // namespace

TrackLayout layoutTrack(const std::string& name, const std::vector<TrackEntry>& entries) {
    const auto tail = static_cast<long long>(std::llround(layout::kCueTail * layout::kSampleRate));
    TrackLayout t;
    t.name = name;
    int frame = lp::lesson::kFirstSentenceFrame;
    for (const TrackEntry& e : entries) {
        const long long start = frameSample(frame);
        if (e.page > 0) t.labels["s" + std::to_string(e.page)] = frame;
        t.starts.push_back(start);
        // At least one frame past the label, so a cue never shares its label's frame, even for an
        // empty clip.
        const int cue = std::max(frame + 1, frameAtOrAfter(start + e.samples + tail));
        t.cues.push_back(cue);
        t.spokenSeconds += static_cast<double>(e.samples) / layout::kSampleRate;
        frame = cue + 1;
    }
    t.frames = (t.cues.empty() ? 1 : t.cues.back()) + layout::kFramesAfterClosing;
    // The start of the frame after the last one, so the last frame sounds in full.
    t.totalSamples = frameSample(t.frames + 1);
    return t;
}

Sound assembleTrack(const TrackLayout& layout, const std::vector<TrackEntry>& entries) {
    Sound out{layout::kSampleRate, std::vector<float>(static_cast<std::size_t>(layout.totalSamples), 0.0f)};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].file.empty()) continue;  // a silent stretch
        Sound clip = readSound(entries[i].file);
        if (clip.rate != layout::kSampleRate)
            throw std::runtime_error(entries[i].file.string() + ": a cached clip has the wrong rate");
        // The subtraction below is unsigned, so a start must not lie past the recording's end.
        const auto at = static_cast<std::size_t>(layout.starts[i]);
        const std::size_t n = std::min(clip.samples.size(), out.samples.size() - at);
        std::copy_n(clip.samples.begin(), n, out.samples.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return out;
}

}  // namespace cb
