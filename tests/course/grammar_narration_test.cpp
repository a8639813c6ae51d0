// The grammar narration as recorded: each slide's stretch of its clip (from
// frame 2 or the slide's label to the next cue or the stop frame) is filled
// with speech and repeat gaps: nothing sounds outside the stretches, and
// no silence longer than 6 s falls anywhere but in a gap to repeat in.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "../bundled_pack.h"
#include "content/course_rules.h"
#include "grammar/narration_table.h"

namespace lp::test {
namespace {

using namespace grammar;

constexpr double kWindow = 0.010;      // seconds of one loudness window
constexpr double kSilentDb = -45;      // a window quieter than this is silence
constexpr double kLongestSilence = 6;  // outside a repeat gap
constexpr double kLongestRepeatGap = 20;
constexpr double kGapStartsBy = 0.5;  // how far from its mark a repeat gap may begin

// Whether each window of the clip's recording sounds; empty if it does not decode.
std::vector<bool> voiced(const PackDef& pack, const SymbolDef& s, int& rate) {
    auto it = pack.sounds.find(s.sound);
    if (it == pack.sounds.end()) return {};
    SF_INFO info{};
    SNDFILE* f = sf_open((pack.dir + "/" + it->second.file).c_str(), SFM_READ, &info);
    if (!f) return {};
    std::vector<float> all(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(f, all.data(), info.frames);
    sf_close(f);
    rate = info.samplerate;
    const auto w = static_cast<std::size_t>(kWindow * rate) * static_cast<std::size_t>(info.channels);
    std::vector<bool> out(all.size() / w);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double sum = 0;
        for (std::size_t j = i * w; j < (i + 1) * w; ++j) sum += static_cast<double>(all[j]) * all[j];
        out[i] = 10 * std::log10(sum / static_cast<double>(w) + 1e-20) > kSilentDb;
    }
    return out;
}

class GrammarNarration : public ::testing::TestWithParam<int> {};

TEST_P(GrammarNarration, EachStretchIsFilledWithSpeechAndRepeatGaps) {
    const NarrationClip& c = kNarration[static_cast<std::size_t>(GetParam())];
    const PackDef& pack = bundledPack();
    const SymbolDef* s = CourseCheck(pack).symbolAt(narrationPath(c));
    ASSERT_TRUE(s) << c.name;
    int rate = 0;
    const std::vector<bool> v = voiced(pack, *s, rate);
    ASSERT_FALSE(v.empty()) << c.name << ": its sound does not decode";
    const double fps = pack.stage.fps;
    auto timeOf = [&](int frame) { return (frame - 1) / fps; };
    auto windowOf = [&](int frame) { return std::min(v.size(), static_cast<std::size_t>(timeOf(frame) / kWindow)); };
    EXPECT_GE(static_cast<double>(v.size()) * kWindow, timeOf(c.stop))
        << c.name << ": the sound is shorter than the clip";
    std::vector<double> gaps;  // where the repeat gaps begin, in seconds
    if (auto m = s->marks.find("repeat"); m != s->marks.end())
        for (int f : m->second) gaps.push_back(timeOf(f));

    std::vector<bool> inside(v.size(), false);
    for (int i = 0; i < stretchCount(c); ++i) {
        const Stretch st = stretch(c, i);
        const std::size_t a = windowOf(st.from), b = windowOf(st.to);
        double spoken = 0;
        std::size_t quietFrom = a;
        auto endQuiet = [&](std::size_t at) {
            const double from = static_cast<double>(quietFrom) * kWindow,
                         length = static_cast<double>(at - quietFrom) * kWindow;
            if (length <= kLongestSilence) return;
            bool atGap = false;
            for (double g : gaps) atGap = atGap || std::abs(g - from) <= kGapStartsBy;
            EXPECT_TRUE(atGap && length <= kLongestRepeatGap)
                << c.name << " slide " << st.slide << ": " << length << " s of silence from " << from << " s";
        };
        for (std::size_t w = a; w < b; ++w) {
            inside[w] = true;
            if (v[w]) {
                if (quietFrom < w) endQuiet(w);
                quietFrom = w + 1;
                spoken += kWindow;
            }
        }
        endQuiet(b);
        EXPECT_GE(spoken, 0.3 * (b - a) * kWindow)
            << c.name << " slide " << st.slide << " speaks for " << spoken << " s";
    }
    for (std::size_t w = 0; w < v.size(); ++w)
        if (v[w] && !inside[w]) {
            ADD_FAILURE() << c.name << " sounds at " << static_cast<double>(w) * kWindow << " s, outside every stretch";
            break;
        }
}

INSTANTIATE_TEST_SUITE_P(BundledCourse, GrammarNarration, ::testing::Range(0, static_cast<int>(kNarration.size())));

// One spoken piece of the narration as the course build laid it out
// (coursebuild-cache/narration.tsv).
struct Laid {
    std::string clip;
    int topic, slide, from, to;
    std::string kind;
    long long start, samples;
    std::string text;
};

std::vector<Laid> laidOut() {
    std::ifstream in(LP_BINARY_DIR "/coursebuild-cache/narration.tsv");
    std::vector<Laid> out;
    std::string row;
    while (std::getline(in, row)) {
        if (row.empty() || row[0] == '#') continue;
        std::vector<std::string> f;
        std::stringstream ss(row);
        for (std::string cell; std::getline(ss, cell, '\t');) f.push_back(cell);
        if (f.size() < 11) continue;
        out.push_back({f[0], std::stoi(f[1]), std::stoi(f[2]), std::stoi(f[3]), std::stoi(f[4]), f[5], std::stoll(f[6]),
                       std::stoll(f[7]), f[10]});
    }
    return out;
}

// Every slide ends on its closing lines, and they are the last speech of
// its stretch in the recording; every topic's last slide has one; no slide
// lets a model sentence be heard more than twice.
TEST(GrammarNarrationLayout, ClosingLinesAreTheLastSpeechAndNoSentenceComesThreeTimes) {
    const std::vector<Laid> laid = laidOut();
    ASSERT_FALSE(laid.empty()) << "the course build wrote no narration layout";
    const PackDef& pack = bundledPack();
    std::map<std::string, std::vector<bool>> voicing;  // by clip
    int rate = 0;
    std::map<int, int> lastSlide;                // by topic
    std::map<std::pair<int, int>, bool> closed;  // by topic and slide
    std::map<std::pair<int, int>, std::map<std::string, int>> heard;
    for (std::size_t i = 0; i < laid.size(); ++i) {
        const Laid& p = laid[i];
        const auto key = std::make_pair(p.topic, p.slide);
        lastSlide[p.topic] = std::max(lastSlide[p.topic], p.slide);
        if (p.kind == "repeat" || p.kind == "answer") ++heard[key][p.text];
        const bool lastOfStretch = i + 1 == laid.size() || laid[i + 1].clip != p.clip || laid[i + 1].from != p.from;
        if (closed[key]) {
            EXPECT_EQ(p.kind, "close") << p.clip << " topic " << p.topic << " slide " << p.slide << ": '" << p.text
                                       << "' comes after the closing line";
        }
        if (p.kind == "close") closed[key] = true;
        if (!lastOfStretch) continue;
        EXPECT_EQ(p.kind, "close") << "topic " << p.topic << " slide " << p.slide << " ends on '" << p.text << "'";
        // In the recording: nothing sounds from the end of the closing line
        // (and the 50 ms the loudness windows blur) to the stretch's end.
        if (!voicing.count(p.clip)) {
            const SymbolDef* s = CourseCheck(pack).symbolAt(std::string(paths::gsoundg) + "/" + p.clip);
            ASSERT_TRUE(s) << p.clip;
            voicing[p.clip] = voiced(pack, *s, rate);
        }
        const std::vector<bool>& v = voicing[p.clip];
        ASSERT_GT(rate, 0);
        const double end = static_cast<double>(p.start + p.samples) / rate + 0.05, to = (p.to - 1) / 24.0;
        for (auto w = static_cast<std::size_t>(end / kWindow); w < v.size() && w * kWindow < to; ++w)
            if (v[w]) {
                ADD_FAILURE() << p.clip << " topic " << p.topic << " slide " << p.slide << " sounds at " << w * kWindow
                              << " s, after its closing line";
                break;
            }
    }
    for (const auto& [topic, slide] : lastSlide)
        EXPECT_TRUE(closed[std::make_pair(topic, slide)]) << "topic " << topic << " ends without a closing line";
    for (const auto& [key, texts] : heard)
        for (const auto& [text, n] : texts)
            EXPECT_LE(n, 2) << "topic " << key.first << " slide " << key.second << ": '" << text << "' " << n
                            << " times";
}

}  // namespace
}  // namespace lp::test
