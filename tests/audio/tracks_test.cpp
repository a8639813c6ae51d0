// Audio track clips on the virtual device: the mix holds exactly the file's
// samples from the time of the clip's frame, through starts, stops, resumes,
// jumps, several tracks at once and the global sound transform.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "tests/audio/audio_rig.h"

namespace lp::test {
namespace {

// Writes noise to sound files, plays them through clips for a counted number of ticks and compares
// the collected mix with the file, sample for sample. A test gives the clip or the stage an order,
// settles the rig, and only then runs the ticks that should show the effect. The comparison comes
// last, over stretches whose ends are rig.frameAt of the tick counts. The wanted samples are read
// back from the written file, not taken from the noise, so the rounding of a 16-bit format is
// already in them.
constexpr int kFloatWav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
constexpr int kFlac16 = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;

// Index of the first frame where mix (from mixAt) differs from want (from
// wantAt) over n frames, or -1. A negative wantAt means silence is wanted.
// Each wanted sample is scaled by gain (left, right).
std::int64_t firstDifference(const std::vector<float>& mix, std::int64_t mixAt, const std::vector<float>* want,
                             std::int64_t wantAt, std::int64_t n, float gainL = 1, float gainR = 1) {
    for (std::int64_t i = 0; i < n; ++i) {
        auto m = static_cast<std::size_t>(2 * (mixAt + i));
        // A mix that ends too early counts as a difference at the first missing frame, so too
        // little sound cannot pass.
        if (m + 1 >= mix.size()) return i;
        float l = 0, r = 0;
        // With a null want both sides stay 0, so the whole stretch has to be silent.
        if (want) {
            auto w = static_cast<std::size_t>(2 * (wantAt + i));
            // Past the end of the wanted file l and r stay 0 as well: a track that has run out
            // must give silence.
            if (w + 1 < want->size()) {
                l = (*want)[w] * gainL;
                r = (*want)[w + 1] * gainR;
            }
        }
        // The comparison has no tolerance. That works with gains such as 0.5 and 0.25, which scale
        // a float without rounding it.
        if (mix[m] != l || mix[m + 1] != r) return i;
    }
    return -1;
}

struct StartCase {
    double fps;
    int frame;      // the clip plays from this frame
    int startTick;  // after this many ticks
    int format;
    int channels;
};

class TrackStart : public ::testing::TestWithParam<StartCase> {};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.fps << " fps, frame " << c.frame << " after " << c.startTick << " ticks, " << c.channels << " channels";
}

TEST_P(TrackStart, SoundsTheFileFromTheTimeOfItsFrame) {
    const StartCase& c = GetParam();
    TempDir dir;
    // The sample count includes the channels, so the file lasts 3 seconds in mono and stereo
    // alike. The longest run, 30 ticks from frame 10 at 24 fps, needs 39 / 24 = 1.625 seconds, so
    // no case reaches the end of its file.
    writeSound(dir.file("a.snd"), c.format, c.channels, noise(3 * 44100 * c.channels, 7));
    auto file = readStereo(dir.file("a.snd"));
    Rig rig(dir, c.fps, {{"a.snd"}});

    rig.ticks(c.startTick);
    rig.at("t1").playFrom(c.frame);
    rig.settle();
    rig.ticks(30);

    std::int64_t start = rig.frameAt(c.startTick);
    EXPECT_EQ(firstDifference(rig.mix, 0, nullptr, 0, start), -1) << "sound before the start";
    // Clip frames count from 1, so frame 7 begins after 6 whole frames: at 25 fps that is 6 * 1764
    // = 10584 sample frames into the file.
    std::int64_t from = framesAtTick(c.frame - 1, c.fps);
    std::int64_t n = rig.frameAt(c.startTick + 30) - start;
    EXPECT_EQ(firstDifference(rig.mix, start, &file, from, n), -1);
    EXPECT_TRUE(rig.reports.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, TrackStart,
                         ::testing::Values(StartCase{24, 1, 0, kFloatWav, 2}, StartCase{24, 10, 3, kFloatWav, 2},
                                           StartCase{25, 7, 5, kFlac16, 1}, StartCase{30, 13, 2, kFloatWav, 1},
                                           StartCase{24, 2, 1, kFlac16, 2}, StartCase{29.97, 5, 4, kFloatWav, 2}));

TEST(Tracks, StopResumeAndJumpKeepTheSoundOnTheFrames) {
    TempDir dir;
    writeSound(dir.file("a.wav"), kFloatWav, 2, noise(4 * 44100 * 2, 11));
    auto file = readStereo(dir.file("a.wav"));
    Rig rig(dir, 24, {{"a.wav"}});
    Clip& t = rig.at("t1");

    struct Stretch {
        int untilTick;
        std::int64_t fileFrame;  // at the stretch's first mix frame; -1: silence
    };
    std::vector<Stretch> want;
    int tick = 0;
    // Takes the tick to run to, not a length: run(9, -1) after tick 6 runs 3 ticks. It settles
    // first, so the order given just before it belongs to this stretch.
    auto run = [&](int toTick, std::int64_t fileFrame) {
        rig.settle();
        rig.ticks(toTick - tick);
        tick = toTick;
        want.push_back({toTick, fileFrame});
    };
    t.playFrom(1);
    run(6, 0);  // frames 1..6
    t.stop();   // on frame 7
    run(9, -1);
    t.play();  // resumes on frame 7, where it stopped
    // Six frames had played before the stop, so the sound goes on 6 * 1837.5 = 11025 sample frames
    // into the file; the 3 silent ticks do not move it.
    run(13, framesAtTick(6, 24));
    t.playFrom(30);  // a jump while playing (from frame 11)
    run(20, framesAtTick(29, 24));
    t.stopAt(1);
    run(23, -1);
    t.playFrom(40);  // a jump from standing still
    run(26, framesAtTick(39, 24));

    // Each stretch begins where the last one ended, so the checks cover the mix from tick 0 to 26
    // with no hole at the joins.
    int from = 0;
    for (const Stretch& s : want) {
        std::int64_t at = rig.frameAt(from), n = rig.frameAt(s.untilTick) - at;
        EXPECT_EQ(firstDifference(rig.mix, at, s.fileFrame < 0 ? nullptr : &file, s.fileFrame, n), -1)
            << "ticks " << from << " to " << s.untilTick;
        from = s.untilTick;
    }
}

TEST(Tracks, TwoTracksSoundTogether) {
    TempDir dir;
    writeSound(dir.file("a.wav"), kFloatWav, 2, noise(2 * 44100 * 2, 1));
    writeSound(dir.file("b.flac"), kFlac16, 1, noise(2 * 44100, 2));
    auto a = readStereo(dir.file("a.wav"));
    auto b = readStereo(dir.file("b.flac"));
    Rig rig(dir, 24, {{"a.wav"}, {"b.flac"}});

    rig.at("t1").playFrom(1);
    rig.settle();
    rig.ticks(3);
    rig.at("t2").playFrom(5);
    rig.settle();
    rig.ticks(10);

    std::int64_t both = rig.frameAt(3);
    EXPECT_EQ(firstDifference(rig.mix, 0, &a, 0, both), -1);
    std::int64_t bFrom = framesAtTick(4, 24);
    for (std::int64_t i = 0; both + i < rig.frameAt(13); ++i) {
        auto m = static_cast<std::size_t>(2 * (both + i));
        // The first track began on tick 0 from frame 1, so its place in the file is its place in
        // the mix. The second counts from its own start, 4 * 1837.5 = 7350. Thirteen ticks stay
        // well inside both 2-second files, so no index needs a bound check.
        auto ai = static_cast<std::size_t>(2 * (both + i)), bi = static_cast<std::size_t>(2 * (bFrom + i));
        ASSERT_EQ(rig.mix[m], a[ai] + b[bi]) << "frame " << both + i;
        ASSERT_EQ(rig.mix[m + 1], a[ai + 1] + b[bi + 1]) << "frame " << both + i;
    }
}

struct TransformCase {
    double volume, pan;
    float left, right;  // what each side is multiplied by
};

class Transform : public ::testing::TestWithParam<TransformCase> {};

void PrintTo(const TransformCase& c, std::ostream* os) { *os << "volume " << c.volume << ", pan " << c.pan; }

TEST_P(Transform, ScalesWhatIsAlreadyPlayingFromTheNextTick) {
    const TransformCase& c = GetParam();
    TempDir dir;
    writeSound(dir.file("a.wav"), kFloatWav, 2, noise(44100 * 2, 5));
    auto file = readStereo(dir.file("a.wav"));
    Rig rig(dir, 24, {{"a.wav"}});

    rig.at("t1").playFrom(1);
    rig.settle();
    rig.ticks(4);
    rig.stage->setSoundTransform(SoundTransform{c.volume, c.pan});
    rig.settle();
    rig.ticks(6);

    // The first 4 ticks must keep their full level. After the change the file position runs on
    // from the same frame, so a new transform may not restart the track.
    std::int64_t change = rig.frameAt(4);
    EXPECT_EQ(firstDifference(rig.mix, 0, &file, 0, change), -1);
    EXPECT_EQ(firstDifference(rig.mix, change, &file, change, rig.frameAt(10) - change, c.left, c.right), -1);
}

// Pan lowers the side it moves away from: pan 0.5 at volume 0.5 wants 0.5 * (1 - 0.5) = 0.25 on
// the left and 0.5 on the right. A volume that is not a number has to give silence.
INSTANTIATE_TEST_SUITE_P(Cases, Transform,
                         ::testing::Values(TransformCase{0, 0, 0, 0}, TransformCase{0.5, 0, 0.5f, 0.5f},
                                           TransformCase{1, -1, 1, 0}, TransformCase{0.5, 0.5, 0.25f, 0.5f},
                                           TransformCase{7, 0, 1, 1},  // out of range: full
                                           TransformCase{std::nan(""), 0, 0, 0}));

TEST(Tracks, ATrackPastTheEndOfItsFileIsSilentAndKeepsItsPlace) {
    TempDir dir;
    writeSound(dir.file("short.wav"), kFloatWav, 2, noise(1000 * 2, 3));  // shorter than one tick
    auto file = readStereo(dir.file("short.wav"));
    Rig rig(dir, 24, {{"short.wav"}});
    rig.at("t1").playFrom(1);
    rig.settle();
    rig.ticks(5);
    // A tick is 1837.5 sample frames here, so the change from sound to silence falls inside the
    // first tick, at frame 1000. Running out is no error and may not be reported.
    EXPECT_EQ(firstDifference(rig.mix, 0, &file, 0, 1000), -1);
    EXPECT_EQ(firstDifference(rig.mix, 1000, nullptr, 0, rig.frameAt(5) - 1000), -1);
    EXPECT_TRUE(rig.reports.empty());
}

}  // namespace
}  // namespace lp::test
