/*
 * Turns a narration layout into one Markdown table row per topic. The tab-separated rows are read
 * first; one pass then collects seconds, gaps and paces by topic, opening a sound clip only where
 * a pace is wanted. Repeated sentences can be tallied only after that pass, once each text's count
 * is final. No rows at all gives an empty string.
 */
#include "tools/speech-report/narration_report.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "tools/speech-report/measures.h"

namespace sr {

namespace {

// Frame numbers become seconds through kFps, and the layout's sample counts through kRate; a
// clip's pace uses the clip's own rate instead.
constexpr double kFps = 24, kRate = 44100, kSilentDb = -45;

struct Row {
    int topic = 0, slide = 0, from = 0, to = 0;
    std::string kind, text, file;
    long long samples = 0, gap = 0;
    bool first = false, lastOfStretch = false;
};

// A file that cannot be opened yields no rows. Lines with too few cells are skipped, but a
// non-numeric cell in a number column makes std::stoi or std::stoll throw.
std::vector<Row> readRows(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<Row> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::stringstream ss(line);
        for (std::string cell; std::getline(ss, cell, '\t');) f.push_back(cell);
        if (f.size() < 12) continue;
        Row r;
        r.topic = std::stoi(f[1]);
        r.slide = std::stoi(f[2]);
        r.from = std::stoi(f[3]);
        r.to = std::stoi(f[4]);
        r.kind = f[5];
        r.samples = std::stoll(f[7]);
        r.gap = std::stoll(f[8]);
        r.first = f[9] == "1";
        r.text = f[10];
        r.file = f[11];
        // A stretch is a run of consecutive rows with the same topic and start frame, so its last
        // row is known only when the next one differs; the final row is marked after the loop.
        if (!rows.empty() && (rows.back().from != r.from || rows.back().topic != r.topic))
            rows.back().lastOfStretch = true;
        rows.push_back(r);
    }
    if (!rows.empty()) rows.back().lastOfStretch = true;
    return rows;
}

// Counts only tokens holding a letter, so "Room 12 - upstairs" is 2 words.
int words(const std::string& text) {
    std::istringstream in(text);
    int n = 0;
    for (std::string w; in >> w;) n += std::any_of(w.begin(), w.end(), [](unsigned char c) { return std::isalpha(c); });
    return n;
}

// Words a minute from the first to the last sound of a clip.
double pace(const Row& r) {
    SF_INFO info{};
    SNDFILE* f = sf_open(r.file.c_str(), SFM_READ, &info);
    if (!f) return NAN;
    std::vector<float> all(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(f, all.data(), info.frames);
    sf_close(f);
    std::vector<float> mono;
    // Samples are interleaved, so stepping by the channel count keeps the first channel alone.
    for (std::size_t i = 0; i < all.size(); i += static_cast<std::size_t>(info.channels)) mono.push_back(all[i]);
    const Sounding s = soundingSpan(mono, info.samplerate, 0, static_cast<long long>(mono.size()), kSilentDb);
    const double seconds = static_cast<double>(s.last - s.first) / info.samplerate;
    // Six words over 2.4 s give 150. A clip with nothing above the floor has a zero span and gives
    // NAN, which the caller leaves out.
    return seconds > 0 ? words(r.text) / seconds * 60 : NAN;
}

std::string fmt(const char* f, double x) {
    char b[64];
    std::snprintf(b, sizeof b, f, x);
    return b;
}

}  // namespace

std::string narrationReport(const std::filesystem::path& cache) {
    const std::vector<Row> rows = readRows(cache / "narration.tsv");
    if (rows.empty()) return "";
    struct Topic {
        std::map<int, double> taught, length;  // seconds, by slide
        double longestSayGap = 0;
        std::vector<double> paces;
        int models = 0, twice = 0;
    };
    std::map<int, Topic> topics;
    std::map<std::pair<int, int>, std::map<std::string, int>> heard;
    for (const Row& r : rows) {
        Topic& t = topics[r.topic];
        t.length[r.slide] = (r.to - r.from) / kFps;
        const bool model = r.kind == "repeat" || r.kind == "answer";
        if (r.first && r.kind != "lead-in") t.taught[r.slide] += static_cast<double>(r.samples + r.gap) / kRate;
        // The gap that ends a stretch is not counted, nor are those after cues and model
        // sentences.
        if (!model && r.kind != "cue" && !r.lastOfStretch)
            t.longestSayGap = std::max(t.longestSayGap, static_cast<double>(r.gap) / kRate);
        // Keyed by slide as well, so a sentence used on two slides counts as two models, each
        // heard once.
        if (model) ++heard[{r.topic, r.slide}][r.text];
        if (model && r.first && words(r.text) >= 3)
            if (const double p = pace(r); !std::isnan(p)) t.paces.push_back(p);
    }
    for (const auto& [key, texts] : heard)
        for (const auto& [text, n] : texts) {
            ++topics[key.first].models;
            topics[key.first].twice += n >= 2;
        }
    std::string out =
        "| topic | distinct teaching: share of each slide's stretch (lowest; each slide) | longest gap after an "
        "explaining line | model sentences of 3 words or more: words a minute (median; slowest to fastest) | "
        "model sentences heard twice |\n|---|---|---|---|---|\n";
    for (auto& [n, t] : topics) {
        double lowest = 100;
        std::string each;
        for (const auto& [slide, secs] : t.length) {
            // For a slide with no first-time teaching, operator[] inserts 0, so its share is 0.
            // Eight seconds taught in a ten-second stretch give 80.
            const double share = 100 * t.taught[slide] / secs;
            lowest = std::min(lowest, share);
            each += (each.empty() ? "" : ", ") + fmt("%.0f", share);
        }
        std::sort(t.paces.begin(), t.paces.end());
        // With an even count this takes the upper middle value: the third of four.
        const double median = t.paces.empty() ? NAN : t.paces[t.paces.size() / 2];
        out += "| " + std::to_string(n) + " | " + fmt("%.0f %%", lowest) + " (" + each + ") | " +
               fmt("%.2f s", t.longestSayGap) + " | " + fmt("%.0f", median) + " (" +
               fmt("%.0f", t.paces.empty() ? NAN : t.paces.front()) + " to " +
               fmt("%.0f", t.paces.empty() ? NAN : t.paces.back()) + ", " + std::to_string(t.paces.size()) + ") | " +
               std::to_string(t.twice) + " of " + std::to_string(t.models) + " |\n";
    }
    return out;
}

}  // namespace sr
