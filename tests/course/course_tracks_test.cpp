// The lesson tracks as recorded: every sentence's speech lies between its
// label and its cue frame, only the last track speaks after its last
// sentence (the course's closing line), nothing sounds outside those stretches, no
// sentence holds a silence long enough to seem over, and every speaker
// talks at a pace a learner can follow and as loud as the others.

#include <ebur128.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "lesson/page_table.h"
#include "tests/course/course_data.h"
#include "tests/course/speech_windows.h"

namespace lp::test {
namespace {

constexpr double kLongestPause = 1.0;  // seconds of silence a sentence may hold

struct Track {
    int rate = 0;
    std::vector<float> samples;
    double fps = 24;
    long long sampleOf(int frame) const { return std::llround((frame - 1) * rate / fps); }
};

Track decode(const PackDef& pack, const SymbolDef& s) {
    Track t;
    t.fps = pack.stage.fps;
    auto it = pack.sounds.find(s.sound);
    if (it == pack.sounds.end()) return t;
    t.samples = firstChannel(pack.dir + "/" + it->second.file, t.rate);
    return t;
}

std::vector<bool> voicedWindows(const Track& t) { return lp::test::voicedWindows(t.samples, t.rate); }

class Tracks : public ::testing::TestWithParam<const char*> {};

TEST_P(Tracks, SpeechLiesBetweenEachLabelAndItsCue) {
    const PackDef& pack = bundledPack();
    const SymbolDef* s = pack.symbol(GetParam());
    ASSERT_TRUE(s && s->marks.count("cue"));
    const Track t = decode(pack, *s);
    ASSERT_GT(t.rate, 0) << "the track's sound does not decode";
    EXPECT_GE(static_cast<long long>(t.samples.size()), t.sampleOf(s->frames)) << "the sound is shorter than the clip";
    const std::vector<bool> voiced = voicedWindows(t);
    const double perWindow = kWindow * t.rate;
    auto window = [&](long long sample) { return static_cast<std::size_t>(sample / perWindow); };

    std::vector<bool> inside(voiced.size(), false);
    // After the last sentence's cue only the course's last track speaks (its
    // closing line): on the others a lesson that plays on past its end would
    // hear "the end" in the middle of the course.
    const bool lastTrack = std::string(GetParam()) == "mysound3";
    const std::vector<Span> stretches = spans(*s);
    ASSERT_FALSE(stretches.empty());
    for (const Span& sp : stretches) {
        const std::size_t a = window(t.sampleOf(sp.from)), b = std::min(window(t.sampleOf(sp.cue)), voiced.size());
        int sounding = 0, quiet = 0, longestQuiet = 0;
        for (std::size_t i = a; i < b; ++i) {
            inside[i] = true;
            sounding += voiced[i];
            quiet = voiced[i] ? 0 : quiet + 1;
            longestQuiet = std::max(longestQuiet, quiet);
        }
        if (&sp == &stretches.back() && !lastTrack) {
            EXPECT_EQ(sounding, 0) << GetParam() << " speaks for " << sounding * kWindow
                                   << " s after its last sentence (frames " << sp.from << " to " << sp.cue << ")";
            continue;
        }
        EXPECT_GE(sounding * kWindow, 0.3)
            << GetParam() << " " << sp.label << " (frames " << sp.from << " to " << sp.cue << ") holds no speech";
        EXPECT_LE(longestQuiet * kWindow, kLongestPause)
            << GetParam() << " " << sp.label << " holds " << longestQuiet * kWindow << " s of silence";
    }
    // Outside the stretches (the idle frame, each cue frame, the end) all is
    // silent: speech there would be cut off by a cue or heard in a pause.
    for (std::size_t i = 0; i < voiced.size(); ++i)
        if (voiced[i] && !inside[i]) {
            ADD_FAILURE() << GetParam() << " sounds at " << i * kWindow << " s, outside every sentence";
            break;
        }
}

INSTANTIATE_TEST_SUITE_P(BundledCourse, Tracks, ::testing::Values("mysound", "mysound2", "mysound3"));

// Calls `fn` with every page's sentence and the samples [a, b) from its
// label to its cue on its track.
void forEachSentence(const std::function<void(const PageSource&, const Track&, long long a, long long b)>& fn) {
    const PackDef& pack = bundledPack();
    std::map<std::string, Track> decoded;
    for (const PageSource& p : coursePages()) {
        const std::string name = lesson::trackOf(p.page);
        const SymbolDef* s = pack.symbol(name);
        ASSERT_TRUE(s && s->marks.count("cue")) << name;
        if (!decoded.count(name)) decoded[name] = decode(pack, *s);
        const Track& t = decoded[name];
        ASSERT_GT(t.rate, 0) << name;
        const auto label = s->labels.find("s" + std::to_string(p.page));
        ASSERT_NE(label, s->labels.end()) << p.page;
        const auto& cues = s->marks.at("cue");
        const auto cue = std::upper_bound(cues.begin(), cues.end(), label->second);
        ASSERT_NE(cue, cues.end()) << p.page;
        fn(p, t, t.sampleOf(label->second), std::min<long long>(t.sampleOf(*cue), t.samples.size()));
    }
}

// Every speaker, over the whole course, at about 130 words a minute (the
// pauses between a line's sentences included): slow enough to follow and
// to repeat, not so slow that it drags.
TEST(BundledCourse, EverySpeakerTalksAtALearnersPace) {
    std::map<std::string, std::pair<double, double>> wordsAndSeconds;  // by speaker code
    const auto floor = static_cast<float>(std::pow(10, kSilentDb / 20));
    forEachSentence([&](const PageSource& p, const Track& t, long long a, long long b) {
        // The speech: from the first to the last sample above the silence.
        long long first = b, last = a;
        for (long long i = a; i < b; ++i)
            if (std::fabs(t.samples[static_cast<std::size_t>(i)]) > floor) {
                first = std::min(first, i);
                last = i;
            }
        auto& [words, seconds] = wordsAndSeconds[p.sentence->code];
        words += cb::wordCount(p.sentence->text);
        seconds += static_cast<double>(std::max(0LL, last - first)) / t.rate;
    });
    ASSERT_FALSE(wordsAndSeconds.empty());
    for (const auto& [code, ws] : wordsAndSeconds) {
        const double wpm = ws.first / ws.second * 60;
        EXPECT_GE(wpm, 120) << code;
        EXPECT_LE(wpm, 140) << code;
    }
}

// No voice is louder than another: each speaker's sentences, measured
// together, have the same integrated loudness (EBU R128) within 1 LU.
TEST(BundledCourse, EveryVoiceIsEquallyLoud) {
    std::map<std::string, ebur128_state*> meters;  // by speaker code
    forEachSentence([&](const PageSource& p, const Track& t, long long a, long long b) {
        ebur128_state*& m = meters[p.sentence->code];
        if (!m) m = ebur128_init(1, static_cast<unsigned long>(t.rate), EBUR128_MODE_I);
        ebur128_add_frames_float(m, t.samples.data() + a, static_cast<std::size_t>(b - a));
    });
    ASSERT_FALSE(meters.empty());
    double lo = 0, hi = -100;
    std::string report;
    for (auto& [code, m] : meters) {
        double lufs = -100;
        ebur128_loudness_global(m, &lufs);
        ebur128_destroy(&m);
        lo = std::min(lo, lufs);
        hi = std::max(hi, lufs);
        report += code + " " + std::to_string(lufs) + " LUFS; ";
    }
    EXPECT_LE(hi - lo, 1.0) << report;
}

}  // namespace
}  // namespace lp::test
