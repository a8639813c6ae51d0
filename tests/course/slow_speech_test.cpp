// Lesson 1 played at 85 % and 70 %, as the headless player plays it: in the
// mix it writes, each sentence's speech lies between its label and its cue
// (measured as the tracks are at full speed), and nothing sounds while no
// track stands between a label and its cue; and no sentence starts with a
// click or a burst its file does not have, and each keeps its pitch.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "../temp_dir.h"
#include "app/sections.h"
#include "lesson/page_table.h"
#include "melody/pitch.h"
#include "platform/audio/headless_audio.h"
#include "runtime/playing_speed.h"
#include "shell/root_scene.h"
#include "tests/course/course_data.h"
#include "tests/course/speech_windows.h"
#include "tests/lesson/course_player.h"

namespace lp::test {
namespace {

// The largest sample-to-sample step and the peak in [from, from + length).
std::pair<float, float> stepAndPeak(const std::vector<float>& x, std::int64_t from, std::int64_t length) {
    float step = 0, peak = 0;
    const auto end = std::min<std::int64_t>(from + length, static_cast<std::int64_t>(x.size()));
    for (auto i = std::max<std::int64_t>(from, 1); i < end; ++i) {
        const auto at = static_cast<std::size_t>(i);
        step = std::max(step, std::abs(x[at] - x[at - 1]));
        peak = std::max(peak, std::abs(x[at]));
    }
    return {step, peak};
}

// The pitch track of [from, to), measured at a quarter of the rate (box
// averages: the voice's pitch lies far below the new Nyquist frequency).
std::vector<double> quarterRateTrack(const std::vector<float>& x, int rate, std::int64_t from, std::int64_t to) {
    std::vector<float> quarter;
    to = std::min<std::int64_t>(to, static_cast<std::int64_t>(x.size()));
    for (auto i = std::max<std::int64_t>(from, 0); i + 4 <= to; i += 4) {
        const auto at = static_cast<std::size_t>(i);
        quarter.push_back((x[at] + x[at + 1] + x[at + 2] + x[at + 3]) / 4);
    }
    return melody::pitchTrack(quarter, rate / 4);
}

// The median, in semitones, of the slowed pitch against the spoken at the
// same place in the sentence: each tracker frame of the file against the
// frame of the slowed sound whose window's middle lies where it lands,
// over the frames voiced in both. NaN when none is.
double pitchShift(const std::vector<double>& spoken, const std::vector<double>& heard, double speed) {
    std::vector<double> shifts;
    for (std::size_t k = 0; k < spoken.size(); ++k) {
        const std::size_t j = melody::frameWhenSlowed(k, speed);
        if (j < heard.size() && spoken[k] > 0 && heard[j] > 0) shifts.push_back(12 * std::log2(heard[j] / spoken[k]));
    }
    if (shifts.empty()) return NAN;
    std::nth_element(shifts.begin(), shifts.begin() + static_cast<std::ptrdiff_t>(shifts.size() / 2), shifts.end());
    return shifts[shifts.size() / 2];
}

class SlowLesson : public ::testing::TestWithParam<double> {};

TEST_P(SlowLesson, EachSentenceStillEndsOnItsCue) {
    const double speed = GetParam();
    const PackDef& pack = bundledPack();
    TempDir dir;
    RecordingHost host;
    std::string error;
    auto engine = createHeadlessAudio(pack, host, AudioOut{dir.file("mix.wav")}, "", error);
    ASSERT_TRUE(engine) << error;
    Stage stage(pack, host);
    installSections(stage);
    stage.setPlayingSpeed(speed);
    stage.start();
    engine->sync(stage);

    // For each tick, the stretch of a track that sounds after it (-1: none),
    // numbered across the three tracks.
    std::map<const Clip*, std::pair<int, std::vector<Span>>> tracks;  // first number, stretches
    int numbered = 0;
    auto stretchNow = [&]() -> int {
        for (const Clip* c : stage.tracks()) {
            if (!c->isPlaying() || !c->def().marks.count("cue")) continue;
            auto [it, fresh] = tracks.try_emplace(c, numbered, spans(c->def()));
            if (fresh) numbered += static_cast<int>(it->second.second.size());
            const auto& sp = it->second.second;
            for (std::size_t i = 0; i < sp.size(); ++i)
                if (c->currentFrame() >= sp[i].from && c->currentFrame() < sp[i].cue)
                    return it->second.first + static_cast<int>(i);
        }
        return -1;
    };
    const int lessonEnd = lesson::kLessonTable[0].firstPage + lesson::kLessonTable[0].pageCount;
    std::vector<int> stretchAt;
    for (int n = 0; n < 200000; ++n) {
        stretchAt.push_back(stretchNow());
        if (stage.root().currentFrame() == shell::kMainScreen && stage.at("txtcon").currentFrame() >= lessonEnd) break;
        stage.tick();
        engine->afterTick(stage);
    }
    ASSERT_GE(stage.at("txtcon").currentFrame(), lessonEnd) << "lesson 1 did not play through";
    const auto ticks = static_cast<std::int64_t>(stage.tickCount());
    engine.reset();  // closes the file

    int rate = 0;
    const std::vector<float> mix = firstChannel(dir.file("mix.wav"), rate);
    ASSERT_EQ(static_cast<std::int64_t>(mix.size()), framesAtTick(ticks, 24 * speed)) << "the mix is not 24 x speed";
    const std::vector<bool> voiced = voicedWindows(mix, rate);
    std::map<int, int> soundingIn;                   // stretch: voiced windows
    std::map<int, std::int64_t> startTick, endTick;  // stretch: the tick it begins on, one past its last
    for (std::size_t t = 0; t < stretchAt.size(); ++t) {
        if (stretchAt[t] < 0) continue;
        startTick.try_emplace(stretchAt[t], static_cast<std::int64_t>(t));
        endTick[stretchAt[t]] = static_cast<std::int64_t>(t) + 1;
    }
    int tick = 0, sentences = 0;
    for (std::size_t w = 0; w < voiced.size(); ++w) {
        const auto first = static_cast<std::int64_t>(w * kWindow * rate);
        const auto last = first + static_cast<std::int64_t>(kWindow * rate) - 1;
        while (framesAtTick(tick + 1, 24 * speed) <= first) ++tick;
        // A window inside a stretch from its first sample to its last.
        const int stretch = stretchAt[static_cast<std::size_t>(tick)];
        bool inside = stretch >= 0;
        for (int t = tick; inside && framesAtTick(t + 1, 24 * speed) <= last; ++t)
            inside = stretchAt[static_cast<std::size_t>(t + 1)] == stretch;
        if (!voiced[w]) continue;
        if (stretch >= 0) sentences += soundingIn[stretch]++ == 0;
        if (!inside) {
            ADD_FAILURE() << "at " << speed << " speech sounds at " << w * kWindow << " s, outside every sentence";
            break;
        }
    }
    EXPECT_EQ(sentences, lesson::kLessonTable[0].pageCount);
    // Each sentence is stretched: it sounds 1 / speed times as long as in
    // its track's file (within 10 %).
    std::vector<double> shifts;  // semitones, heard against spoken, a sentence each
    for (const auto& [clip, numberedSpans] : tracks) {
        int fileRate = 0;
        const std::vector<float> file = firstChannel(pack.dir + "/" + pack.sounds.at(clip->def().sound).file, fileRate);
        const std::vector<bool> fileVoiced = voicedWindows(file, fileRate);
        for (std::size_t i = 0; i < numberedSpans.second.size(); ++i) {
            auto it = soundingIn.find(numberedSpans.first + static_cast<int>(i));
            if (it == soundingIn.end()) continue;
            const Span& sp = numberedSpans.second[i];
            const auto a = static_cast<std::size_t>((sp.from - 1) / 24.0 / kWindow);
            const auto b = std::min(fileVoiced.size(), static_cast<std::size_t>((sp.cue - 1) / 24.0 / kWindow));
            const auto inFile = std::count(fileVoiced.begin() + static_cast<std::ptrdiff_t>(a),
                                           fileVoiced.begin() + static_cast<std::ptrdiff_t>(b), true);
            EXPECT_NEAR(it->second * speed, static_cast<double>(inFile), 0.1 * static_cast<double>(inFile))
                << sp.label << " at " << speed;
            // Its first 100 ms of file time: no click and no burst the file
            // does not have (the largest step and the peak within 1.5 x).
            // A stretcher's output at a moment is made from the input up to
            // half its analysis window ahead, so the file is read 25 ms
            // further: a loud syllable that starts just after 100 ms is the
            // file's own, not a burst.
            const auto [mixStep, mixPeak] = stepAndPeak(mix, framesAtTick(startTick.at(it->first), 24 * speed),
                                                        static_cast<std::int64_t>(0.1 / speed * rate));
            const auto [fileStep, filePeak] =
                stepAndPeak(file, static_cast<std::int64_t>((sp.from - 1) / 24.0 * fileRate),
                            static_cast<std::int64_t>(0.125 * fileRate));
            EXPECT_LE(mixStep, 1.5f * fileStep + 0.005f) << sp.label << " starts with a click at " << speed;
            // The voice keeps its pitch where it speaks: each sentence
            // within a quarter semitone of its file, frame by frame, and
            // the lesson's median within a tenth (below). (A sentence's
            // median pitch is no witness: a stretch that keeps every pitch
            // still lengthens some syllables more than others, and a
            // sentence whose voice spans an octave moves its median.)
            const double shift =
                pitchShift(quarterRateTrack(file, fileRate, static_cast<std::int64_t>((sp.from - 1) / 24.0 * fileRate),
                                            static_cast<std::int64_t>((sp.cue - 1) / 24.0 * fileRate)),
                           quarterRateTrack(mix, rate, framesAtTick(startTick.at(it->first), 24 * speed),
                                            framesAtTick(endTick.at(it->first), 24 * speed)),
                           speed);
            EXPECT_LE(std::abs(shift), 0.25) << sp.label << " at " << speed << ": " << shift << " semitones";
            if (std::isfinite(shift)) shifts.push_back(shift);
            EXPECT_LE(mixPeak, 1.5f * filePeak + 0.005f) << sp.label << " starts louder than its file at " << speed;
        }
    }
    ASSERT_FALSE(shifts.empty());
    std::nth_element(shifts.begin(), shifts.begin() + static_cast<std::ptrdiff_t>(shifts.size() / 2), shifts.end());
    EXPECT_LE(std::abs(shifts[shifts.size() / 2]), 0.1) << "the lesson's voices at " << speed << ", median shift";
    EXPECT_TRUE(host.warnings.empty());
}

INSTANTIATE_TEST_SUITE_P(Speeds, SlowLesson, ::testing::Values(0.85, 0.7));

}  // namespace
}  // namespace lp::test
