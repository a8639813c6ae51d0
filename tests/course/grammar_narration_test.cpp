// The grammar narration as recorded: each slide's stretch of its clip (from
// frame 2 or the slide's label to the next cue or the stop frame) is filled
// with speech and repeat gaps: nothing sounds outside the stretches, and
// no silence longer than 6 s falls anywhere but in a gap to repeat in.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>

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

}  // namespace
}  // namespace lp::test
