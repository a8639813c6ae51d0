/*
 * Turns the narration lines of the grammar topics into one recording for each clip of
 * gr::kNarration, and describes those clips for the manifest. recordNarration has each distinct
 * text synthesized once, has model sentences said again at a corrected pace, lays each slide's
 * lines into its stretch, and writes a sound file when its layout or clips have changed. One index
 * per text runs through requests, files and samples, which have to stay in step. The tracks it
 * returns feed narrationSymbols and printNarrationSummary, while narrationSounds needs only the
 * table.
 */
#include "tools/coursebuild/grammar_narration.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "grammar/board_table.h"
#include "grammar/deck_table.h"
#include "tools/coursebuild/course_sources.h"
#include "tools/coursebuild/layout.h"
#include "tools/coursebuild/narration_layout.h"
#include "tools/coursebuild/tracks.h"

namespace cb {
namespace fs = std::filesystem;
namespace gr = lp::grammar;

namespace {

// The line that brings a slide's repeat lines round again.
constexpr const char* kRoundLeadIn = "Now listen again, and repeat.";
// Seconds before the first line of a stretch and kept clear before its end.
constexpr double kLead = 0.4, kTail = 0.4;
// Words a minute of a model sentence: the bounds, and the aim of a
// sentence said again because it fell outside them.
constexpr double kModelPaceLeast = 120, kModelPaceMost = 135, kModelPace = 128;

// Words a minute of a clip, from its first to its last sound (a 10 ms
// window louder than -45 dBFS), as a listener and the speech report time it.
double modelPace(int words, const fs::path& clip) {
    // Six words between first and last sound of 2.8 s give 6 / 2.8 * 60 = 128.6. The result is 0
    // when no window is loud enough.
    const Sound s = readSound(clip);
    const auto w = static_cast<std::size_t>(0.010 * s.rate);
    long long first = -1, last = -1;
    for (std::size_t i = 0; w > 0 && i + w <= s.samples.size(); i += w) {
        double sum = 0;
        for (std::size_t j = i; j < i + w; ++j) sum += static_cast<double>(s.samples[j]) * s.samples[j];
        // The 1e-20 keeps log10 away from zero: a window of pure silence comes out at -200 dB and
        // is skipped.
        if (10 * std::log10(sum / static_cast<double>(w) + 1e-20) <= -45) continue;
        if (first < 0) first = static_cast<long long>(i);
        last = static_cast<long long>(i + w);
    }
    const double seconds = first < 0 ? 0 : static_cast<double>(last - first) / s.rate;
    return seconds > 0 ? words / seconds * 60 : 0;
}

long long samplesOf(double seconds) { return std::llround(seconds * layout::kSampleRate); }

// The first frame whose time is at or after sample s.
int frameAtOrAfter(long long s) {
    // The division only gives a first guess. The two loops then settle it against frameSample,
    // which rules where frames begin, so the result is the earliest such frame and at least 1.
    int f = static_cast<int>(s * layout::kFps / layout::kSampleRate) + 1;
    while (frameSample(f) < s) ++f;
    while (f > 1 && frameSample(f - 1) >= s) --f;
    return f;
}

// Read as binary, so that a stamp compares byte for byte with the key it was written from. A file
// that cannot be opened reads as empty.
std::string readAll(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Points into the caller's topics, so it is good only while they stay in place.
struct SlideText {
    const GrammarTopic* topic;
    const GrammarSlide* slide;
};

// The slide of deck `deck`, slide number `slide` (2 on).
SlideText slideOf(const std::vector<GrammarTopic>& topics, int deck, int slide) {
    // Deck 1, slide 2 is topics[5].slides[0]: decks run against the topic order, and slide 1 is
    // the title, which has no narration.
    const GrammarTopic& t = topics[static_cast<std::size_t>(gr::kPanels - deck)];  // deck n: panel 7 - n
    return {&t, &t.slides[static_cast<std::size_t>(slide - 2)]};
}

}  // namespace

std::vector<NarrationTrack> recordNarration(const std::vector<GrammarTopic>& topics, const NarrationBuild& build,
                                            ClipStats& stats) {
    // Every line once, in the narrator's voice.
    std::vector<ClipRequest> requests;
    // From a text to its index in requests, and so in files and samples too.
    std::map<std::string, std::size_t> indexOf;
    const Voice* voice = findVoice(kNarratorVoice);
    // A text that occurs on several slides is requested once, and the first place it occurs is the
    // one its request names.
    auto request = [&](const std::string& where, const std::string& text) {
        auto [it, fresh] = indexOf.try_emplace(text, requests.size());
        if (fresh)
            requests.push_back({where, text, voice, {}, build.lexicon ? pronunciationsOf(text, *build.lexicon) : ""});
        return it->second;
    };
    // Requested whatever the topics hold, because every stretch below looks the lead-in up with
    // at(), which throws for an unknown text.
    request("the grammar narration's round lead-in", kRoundLeadIn);
    for (const GrammarTopic& t : topics)
        for (const GrammarSlide& s : t.slides)
            for (const NarrationLine& n : s.narration) {
                const std::string where = t.file.string() + ":" + std::to_string(n.line);
                request(where, n.text);
                if (n.kind == LineKind::Ask) request(where, n.answer);
            }
    ClipCache cache(build.cache, build.engines, build.jobs);
    std::vector<fs::path> files = cache.prepare(requests, stats);
    std::vector<long long> samples;
    for (const fs::path& f : files) samples.push_back(clipSamples(f));

    // The model sentences at the lessons' pace: each one of three words or
    // more that the narrator says faster or slower than the pace's bounds
    // is said again with its durations stretched to the middle of them,
    // up to three times. What decides is the clip itself, so the result is
    // the same for any cache.
    std::set<std::size_t> models;
    // Models are kept by clip, not by line: a sentence that is also a Say line elsewhere shares
    // the clip, and is heard there at the corrected pace too.
    for (const GrammarTopic& t : topics)
        for (const GrammarSlide& s : t.slides)
            for (const NarrationLine& n : s.narration) {
                if (n.kind == LineKind::Repeat) models.insert(indexOf.at(n.text));
                if (n.kind == LineKind::Ask) models.insert(indexOf.at(n.answer));
            }
    // A deque, because emplace_back leaves the addresses of its earlier elements valid; in a
    // vector the voices could move and the requests' pointers dangle.
    std::deque<Voice> paced;  // the narrator with another stretch; requests point into it
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<ClipRequest> again;
        std::vector<std::size_t> which;
        for (std::size_t k : models) {
            const int words = wordCount(requests[k].text);
            const double pace = modelPace(words, files[k]);
            if (words < 3 || (pace >= kModelPaceLeast && pace <= kModelPaceMost)) continue;
            Voice v = *requests[k].voice;
            // A clip that is too fast gets longer durations: at stretch 1 and 150 words a minute,
            // 150 / 128 = 1.172 rounds to 1.18. Each pass starts from the stretch the last one
            // reached, since requests[k].voice is replaced below.
            v.stretch = std::round(v.stretch * pace / kModelPace * 50) / 50;  // steps of 0.02
            // Rounding left the stretch as it was, so asking again would change nothing.
            if (v.stretch == requests[k].voice->stretch) continue;
            requests[k].voice = &paced.emplace_back(v);
            again.push_back(requests[k]);
            which.push_back(k);
        }
        if (again.empty()) break;
        const std::vector<fs::path> made = cache.prepare(again, stats);
        // `made` follows the order of `again`, and `which` leads back to the shared index. The
        // length has to change with the file, as the layout is reckoned from it.
        for (std::size_t i = 0; i < which.size(); ++i) {
            files[which[i]] = made[i];
            samples[which[i]] = clipSamples(made[i]);
        }
    }
    // Reads the clip lengths when called, so it may be used only after the pace passes are done.
    auto line = [&](PieceKind kind, const std::string& text, long long answer = 0) {
        const std::size_t k = indexOf.at(text);
        return SlideLine{kind, k, samples[k], answer};
    };
    std::string report = "# clip\ttopic\tslide\tfrom\tto\tkind\tstart\tsamples\tgap\tfirst\ttext\tfile\n";

    std::vector<NarrationTrack> out;
    std::string overflows;
    for (const gr::NarrationClip& c : gr::kNarration) {
        NarrationTrack track;
        track.clip = &c;
        TrackLayout layout;
        layout.name = c.name;
        layout.frames = c.stop;
        // The start of the frame after the stop frame, so that the recording lasts through the
        // stop frame itself.
        layout.totalSamples = frameSample(c.stop + 1);
        std::vector<TrackEntry> entries;
        for (int i = 0; i < gr::stretchCount(c); ++i) {
            const gr::Stretch st = gr::stretch(c, i);
            const SlideText text = slideOf(topics, c.deck, st.slide);
            std::vector<SlideLine> lines;
            for (const NarrationLine& n : text.slide->narration) {
                switch (n.kind) {
                    case LineKind::Say:
                        lines.push_back(line(PieceKind::Say, n.text));
                        break;
                    case LineKind::Repeat:
                        lines.push_back(line(PieceKind::Repeat, n.text));
                        break;
                    case LineKind::Close:
                        lines.push_back(line(PieceKind::Close, n.text));
                        break;
                    case LineKind::Ask:
                        // One Ask becomes two lines. The cue carries the length of its answer, so
                        // that fillSlide can reckon with the time a reply takes.
                        lines.push_back(line(PieceKind::Cue, n.text, samples[indexOf.at(n.answer)]));
                        lines.push_back(line(PieceKind::Answer, n.answer));
                        break;
                }
            }
            // The room for speech and gaps: a stretch of 30 s leaves 29.2 s after the lead and the
            // tail.
            const long long room = frameSample(st.to) - frameSample(st.from) - samplesOf(kLead + kTail);
            SlideFill fill;
            try {
                fill = fillSlide(lines, line(PieceKind::LeadIn, kRoundLeadIn), room, layout::kSampleRate);
            } catch (const std::runtime_error& e) {
                // Every slide that does not fit is named before the build stops.
                overflows += std::string(overflows.empty() ? "" : "\n") + text.topic->file.string() + ":" +
                             std::to_string(text.slide->line) + ": slide '" + text.slide->heading + "' (" + c.name +
                             ") " + e.what();
                continue;
            }
            // Only a warning: the slide is still laid out, with the silence left at its end.
            if (fill.rest > samplesOf(narration::kLongestRest))
                build.warn(text.topic->file.string() + ":" + std::to_string(text.slide->line) + ": slide '" +
                           text.slide->heading + "' leaves " + std::to_string(fill.rest / layout::kSampleRate) +
                           " s of its stretch silent at the end");
            long long at = frameSample(st.from) + samplesOf(kLead);
            // Each piece adds one entry and one start, and the two lists must stay parallel, as
            // the key below and assembleTrack take them together.
            for (const Piece& p : fill.pieces) {
                entries.push_back({0, p.samples, files[p.clip]});
                layout.starts.push_back(at);
                track.spokenSeconds += static_cast<double>(p.samples) / layout::kSampleRate;
                // The learner speaks after a model sentence and after a prompt.
                if (p.kind == PieceKind::Repeat || p.kind == PieceKind::Cue)
                    track.repeatGaps.push_back(frameAtOrAfter(at + p.samples));
                // The slide column counts content slides, so slide 2 of the deck is written as 1.
                // The start is in samples from the beginning of the clip.
                report += std::string(c.name) + "\t" + std::to_string(text.topic->number) + "\t" +
                          std::to_string(st.slide - 1) + "\t" + std::to_string(st.from) + "\t" + std::to_string(st.to) +
                          "\t" + kindName(p.kind) + "\t" + std::to_string(at) + "\t" + std::to_string(p.samples) +
                          "\t" + std::to_string(p.gap) + "\t" + (p.first ? "1" : "0") + "\t" + requests[p.clip].text +
                          "\t" + files[p.clip].string() + "\n";
                at += p.samples + p.gap;
            }
        }
        // Once a slide has failed, later clips are still laid out to gather their errors but are
        // not recorded. Clips finished before the failure are already written.
        if (!overflows.empty()) continue;
        // The recording is fully given by which clip starts at which sample.
        std::string key = std::to_string(layout.totalSamples) + "\n";
        for (std::size_t i = 0; i < entries.size(); ++i)
            key += std::to_string(layout.starts[i]) + " " + entries[i].file.filename().string() + "\n";
        const fs::path sound = build.packFile(fs::path("sounds") / (std::string(c.name) + ".flac"));
        const fs::path stamp = build.cache / ("narration-" + std::string(c.name) + ".key");
        // The size and time of the sound file as it is at the call. It must run after writeFlac
        // for the stamp, and in the test below only once exists() has held, since file_size throws
        // for a missing file.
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
    // Thrown before the report is written, so narration.tsv changes only when every slide fits.
    if (!overflows.empty()) throw SourceError(overflows);
    std::ofstream(build.cache / "narration.tsv", std::ios::binary | std::ios::trunc) << report;
    return out;
}

void narrationSymbols(const std::vector<NarrationTrack>& tracks, nlohmann::ordered_json& symbols) {
    for (const NarrationTrack& t : tracks) {
        const gr::NarrationClip& c = *t.clip;
        nlohmann::ordered_json labels = nlohmann::ordered_json::object();
        // A cue without a label has a null entry and is left out of the labels, but it still
        // counts among the cue marks.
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
    // The path and name must match the file that recordNarration writes and the "sound" of the
    // clip's symbol.
    for (const gr::NarrationClip& c : gr::kNarration) sounds[c.name] = std::string("sounds/") + c.name + ".flac";
}

void printNarrationSummary(const std::vector<NarrationTrack>& tracks) {
    for (const NarrationTrack& t : tracks) {
        // Frame 1 is time zero, so the stop frame begins after stop - 1 frames. Parts of a second
        // are cut off: 89.9 s prints as 1:29.
        const double seconds = (t.clip->stop - 1) / static_cast<double>(layout::kFps);
        std::printf("  %-9s narration %2d:%02d, spoken %2d:%02d, %3zu repeat gaps\n", t.clip->name,
                    static_cast<int>(seconds) / 60, static_cast<int>(seconds) % 60,
                    static_cast<int>(t.spokenSeconds) / 60, static_cast<int>(t.spokenSeconds) % 60,
                    t.repeatGaps.size());
    }
}

}  // namespace cb
