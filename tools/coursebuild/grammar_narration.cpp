#include "tools/coursebuild/grammar_narration.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "grammar/board_table.h"
#include "grammar/deck_table.h"
#include "tools/coursebuild/course_sources.h"
#include "tools/coursebuild/layout.h"
#include "tools/coursebuild/tracks.h"

namespace cb {
namespace fs = std::filesystem;
namespace gr = lp::grammar;

namespace {

// The narrator, and the lines that bring a slide's repeat lines round again.
constexpr std::array<const char*, 2> kRoundLeadIns{"Now listen again, and repeat.", "Once more. Listen and repeat."};
// Seconds: before the first line of a stretch and kept clear before its
// end; after a narration line; a repeat gap is the repeated line's length
// times kRepeatFactor plus kRepeatExtra, within its bounds. What a stretch
// has to spare goes first to the gaps after narration lines, up to
// kSayGapMost, and the rest to the repeat gaps.
constexpr double kLead = 0.4, kTail = 0.4, kSayGap = 0.8, kSayGapMost = 1.6;
constexpr double kRepeatFactor = 1.2, kRepeatExtra = 1.0, kRepeatLeast = 2.5, kRepeatMost = 8.0;

long long samplesOf(double seconds) { return std::llround(seconds * layout::kSampleRate); }

// The first frame whose time is at or after sample s.
int frameAtOrAfter(long long s) {
    int f = static_cast<int>(s * layout::kFps / layout::kSampleRate) + 1;
    while (frameSample(f) < s) ++f;
    while (f > 1 && frameSample(f - 1) >= s) --f;
    return f;
}

std::string readAll(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// One spoken line in a stretch and the silence after it.
struct Piece {
    std::size_t clip;  // index into the requests
    long long gap = 0;
    bool repeat = false;
};

struct SlideText {
    const GrammarTopic* topic;
    const GrammarSlide* slide;
};

// The slide of deck `deck`, slide number `slide` (2 on).
SlideText slideOf(const std::vector<GrammarTopic>& topics, int deck, int slide) {
    const GrammarTopic& t = topics[static_cast<std::size_t>(gr::kPanels - deck)];  // deck n: panel 7 - n
    return {&t, &t.slides[static_cast<std::size_t>(slide - 2)]};
}

}  // namespace

std::vector<NarrationTrack> recordNarration(const std::vector<GrammarTopic>& topics, const NarrationBuild& build,
                                            ClipStats& stats) {
    // Every line once, in the narrator's voice.
    std::vector<ClipRequest> requests;
    std::map<std::string, std::size_t> indexOf;
    const Voice* voice = findVoice(kNarratorVoice);
    auto request = [&](const std::string& where, const std::string& text) {
        auto [it, fresh] = indexOf.try_emplace(text, requests.size());
        if (fresh)
            requests.push_back({where, text, voice, {}, build.lexicon ? pronunciationsOf(text, *build.lexicon) : ""});
        return it->second;
    };
    for (const char* l : kRoundLeadIns) request("the grammar narration's round lead-in", l);
    for (const GrammarTopic& t : topics)
        for (const GrammarSlide& s : t.slides)
            for (const NarrationLine& n : s.narration) request(t.file.string() + ":" + std::to_string(n.line), n.text);
    const std::vector<fs::path> files = ClipCache(build.cache, build.engines, build.jobs).prepare(requests, stats);
    std::vector<long long> samples;
    for (const fs::path& f : files) samples.push_back(clipSamples(f));
    auto gapAfter = [&](std::size_t clip, bool repeat) {
        if (!repeat) return samplesOf(kSayGap);
        const double spoken = static_cast<double>(samples[clip]) / layout::kSampleRate;
        return samplesOf(std::clamp(kRepeatExtra + kRepeatFactor * spoken, kRepeatLeast, kRepeatMost));
    };

    std::vector<NarrationTrack> out;
    for (const gr::NarrationClip& c : gr::kNarration) {
        NarrationTrack track;
        track.clip = &c;
        TrackLayout layout;
        layout.name = c.name;
        layout.frames = c.stop;
        layout.totalSamples = frameSample(c.stop + 1);
        std::vector<TrackEntry> entries;
        for (int i = 0; i < gr::stretchCount(c); ++i) {
            const gr::Stretch st = gr::stretch(c, i);
            const SlideText text = slideOf(topics, c.deck, st.slide);
            std::vector<Piece> pieces;
            std::vector<std::size_t> repeats;
            for (const NarrationLine& n : text.slide->narration) {
                const std::size_t k = indexOf.at(n.text);
                pieces.push_back({k, gapAfter(k, n.repeat), n.repeat});
                if (n.repeat) repeats.push_back(k);
            }
            auto length = [&](const Piece& p) { return samples[p.clip] + p.gap; };
            const long long room = frameSample(st.to) - frameSample(st.from) - samplesOf(kLead + kTail);
            long long used = 0;
            for (const Piece& p : pieces) used += length(p);
            // The last gap need not fit: the stretch may end on it.
            if (used - pieces.back().gap > room)
                throw SourceError(text.topic->file.string() + ":" + std::to_string(text.slide->line) + ": slide '" +
                                  text.slide->heading + "' speaks for " +
                                  std::to_string((used - pieces.back().gap) / layout::kSampleRate) +
                                  " s, more than its stretch of " + c.name + " holds (" +
                                  std::to_string(room / layout::kSampleRate) + " s); shorten its narration");
            // The repeat lines come round again while they fit; a round's
            // lead-in only with the line after it.
            for (std::size_t round = 0;; ++round) {
                const Piece lead{indexOf.at(kRoundLeadIns[round % kRoundLeadIns.size()]), samplesOf(kSayGap), false};
                const Piece first{repeats[0], gapAfter(repeats[0], true), true};
                if (used + length(lead) + length(first) > room) break;
                pieces.push_back(lead);
                used += length(lead);
                bool full = false;
                for (std::size_t k : repeats) {
                    const Piece p{k, gapAfter(k, true), true};
                    if (used + length(p) > room) {
                        full = true;
                        break;
                    }
                    pieces.push_back(p);
                    used += length(p);
                }
                if (full) break;
            }
            // What is left over widens the gaps.
            long long spare = std::max(0LL, room - used);
            std::size_t says = 0, reps = 0;
            for (const Piece& p : pieces) (p.repeat ? reps : says) += 1;
            if (says > 0) {
                const long long each = std::min(spare / static_cast<long long>(says), samplesOf(kSayGapMost - kSayGap));
                for (Piece& p : pieces)
                    if (!p.repeat) p.gap += each;
                spare -= each * static_cast<long long>(says);
            }
            if (reps > 0)
                for (Piece& p : pieces)
                    if (p.repeat) p.gap += spare / static_cast<long long>(reps);
            long long at = frameSample(st.from) + samplesOf(kLead);
            for (const Piece& p : pieces) {
                entries.push_back({0, samples[p.clip], files[p.clip]});
                layout.starts.push_back(at);
                track.spokenSeconds += static_cast<double>(samples[p.clip]) / layout::kSampleRate;
                if (p.repeat) track.repeatGaps.push_back(frameAtOrAfter(at + samples[p.clip]));
                at += length(p);
            }
        }
        // The recording is fully given by which clip starts at which sample.
        std::string key = std::to_string(layout.totalSamples) + "\n";
        for (std::size_t i = 0; i < entries.size(); ++i)
            key += std::to_string(layout.starts[i]) + " " + entries[i].file.filename().string() + "\n";
        const fs::path sound = build.packFile(fs::path("sounds") / (std::string(c.name) + ".flac"));
        const fs::path stamp = build.cache / ("narration-" + std::string(c.name) + ".key");
        auto identity = [&] {
            return std::to_string(fs::file_size(sound)) + " " +
                   std::to_string(fs::last_write_time(sound).time_since_epoch().count()) + "\n";
        };
        if (!fs::exists(sound) || !fs::exists(stamp) || readAll(stamp) != key + identity()) {
            fs::create_directories(sound.parent_path());
            writeFlac(sound, assembleTrack(layout, entries), 16);
            std::ofstream(stamp, std::ios::binary | std::ios::trunc) << key + identity();
        }
        out.push_back(std::move(track));
    }
    return out;
}

void narrationSymbols(const std::vector<NarrationTrack>& tracks, nlohmann::ordered_json& symbols) {
    for (const NarrationTrack& t : tracks) {
        const gr::NarrationClip& c = *t.clip;
        nlohmann::ordered_json labels = nlohmann::ordered_json::object();
        for (int i = 0; i < c.cueCount; ++i)
            if (const char* l = c.labels[static_cast<std::size_t>(i)]) labels[l] = gr::labelFrame(c, i);
        std::vector<int> cues(c.cues.begin(), c.cues.begin() + c.cueCount);
        symbols[std::string("narration_") + c.name] =
            nlohmann::ordered_json{{"frames", c.stop},
                                   {"labels", labels},
                                   {"marks", {{"cue", cues}, {"repeat", t.repeatGaps}}},
                                   {"sound", c.name}};
    }
}

void narrationSounds(nlohmann::ordered_json& sounds) {
    for (const gr::NarrationClip& c : gr::kNarration) sounds[c.name] = std::string("sounds/") + c.name + ".flac";
}

void printNarrationSummary(const std::vector<NarrationTrack>& tracks) {
    for (const NarrationTrack& t : tracks) {
        const double seconds = (t.clip->stop - 1) / static_cast<double>(layout::kFps);
        std::printf("  %-9s narration %2d:%02d, spoken %2d:%02d, %3zu repeat gaps\n", t.clip->name,
                    static_cast<int>(seconds) / 60, static_cast<int>(seconds) % 60,
                    static_cast<int>(t.spokenSeconds) / 60, static_cast<int>(t.spokenSeconds) % 60,
                    t.repeatGaps.size());
    }
}

}  // namespace cb
