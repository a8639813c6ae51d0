/*
 * Holds each narration clip's decoded sound against the slide stretches of the narration table.
 * checkSpeech finds a clip and its sound in the pack, has the caller's reader fill a Voicing, and
 * passes both to checkNarrationSpeech. That turns frames into window indexes, walks each stretch
 * for long silences and too little speech, then looks for sound no stretch covered. Findings go
 * into the CourseCheck.
 */
#include "grammar/narration_speech.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lp::grammar {

namespace {

std::string seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f s", s);
    return buf;
}

}  // namespace

void checkNarrationSpeech(CourseCheck& check, const NarrationClip& c, const SymbolDef& clip, const Voicing& v,
                          double fps) {
    const std::string at = narrationPath(c);
    const std::vector<bool>& voiced = v.voiced;
    // Frame 1 lies at time 0, so at 24 frames a second frame 49 is 2.0 s in.
    auto timeOf = [&](int frame) { return (frame - 1) / fps; };
    auto windowOf = [&](int frame) {
        // Clamped to the window count, since the sound may end up to one window short of the stop
        // frame and the loops below index by this.
        return std::min(voiced.size(), static_cast<std::size_t>(std::llround(timeOf(frame) / v.window)));
    };
    if (static_cast<double>(voiced.size()) * v.window + v.window < timeOf(c.stop)) {
        check.add(at, 0, "its sound ends before its stop frame");
        return;
    }
    std::vector<double> gaps;
    if (auto m = clip.marks.find("repeat"); m != clip.marks.end())
        for (int f : m->second) gaps.push_back(timeOf(f));
    auto atGap = [&](double t) {
        return std::any_of(gaps.begin(), gaps.end(), [&](double g) { return std::abs(g - t) <= kGapStartsBy; });
    };

    std::vector<bool> inside(voiced.size(), false);
    for (int i = 0; i < stretchCount(c); ++i) {
        const Stretch st = stretch(c, i);
        const std::size_t a = windowOf(st.from), b = windowOf(st.to);
        std::size_t spoken = 0, quietFrom = a;
        bool reported = false;
        // Closes the silence running from quietFrom up to, not including, window w. Only the first
        // fault in a stretch is reported. A 12 s silence passes if it starts within 0.5 s of a
        // repeat mark; elsewhere the limit is 6 s.
        auto endQuiet = [&](std::size_t w) {
            const double from = static_cast<double>(quietFrom) * v.window;
            const double length = static_cast<double>(w - quietFrom) * v.window;
            if (reported || length <= kLongestSilence || (atGap(from) && length <= kLongestRepeatGap)) return;
            reported = true;
            check.add(at, st.from,
                      "slide " + std::to_string(st.slide) + "'s narration falls silent for " + seconds(length) +
                          " from " + seconds(from) + ", outside a repeat gap");
        };
        for (std::size_t w = a; w < b; ++w) {
            inside[w] = true;
            if (!voiced[w]) continue;
            if (quietFrom < w) endQuiet(w);
            quietFrom = w + 1;
            ++spoken;
        }
        // A silence that runs to the stretch's end has no voiced window to close it; after a
        // voiced last window the length is 0.
        endQuiet(b);
        if (static_cast<double>(spoken) < kLeastSpoken * static_cast<double>(b - a))
            check.add(at, st.from,
                      "slide " + std::to_string(st.slide) + "'s stretch (frames " + std::to_string(st.from) + " to " +
                          std::to_string(st.to) + ") holds too little speech");
    }
    for (std::size_t w = 0; w < voiced.size(); ++w)
        if (voiced[w] && !inside[w]) {
            // Turns the window back into a frame, the inverse of timeOf, rounded down.
            check.add(at, static_cast<int>(static_cast<double>(w) * v.window * fps) + 1,
                      "it sounds at " + seconds(static_cast<double>(w) * v.window) + ", outside every slide's stretch");
            break;
        }
}

void checkSpeech(CourseCheck& check, const VoicingReader& read) {
    const PackDef& pack = check.pack();
    for (const NarrationClip& c : kNarration) {
        const SymbolDef* clip = check.symbolAt(narrationPath(c));
        if (!clip) continue;  // checkCourse reports it
        auto sound = pack.sounds.find(clip->sound);
        if (sound == pack.sounds.end()) continue;
        Voicing v;
        std::string error;
        if (!read(pack.dir + "/" + sound->second.file, v, error)) {
            check.add(narrationPath(c), 0, "its sound cannot be read: " + error);
            continue;
        }
        checkNarrationSpeech(check, c, *clip, v, pack.stage.fps);
    }
}

}  // namespace lp::grammar
