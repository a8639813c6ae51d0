// The on-demand output sound on the virtual device: it plays exactly what
// its feeder gives, ends after a short answer with one completion notice,
// and stops or loses its feeder at once.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/audio/audio_rig.h"

namespace lp::test {
namespace {

// Gives its frames in answers of at most 8192 frames and keeps every answer.
struct Feeder {
    explicit Feeder(std::size_t frames, std::uint32_t seed = 9) : data(noise(2 * frames, seed)) {}
    // The position counts frames while data holds interleaved floats, hence the factors of 2. With
    // 20000 frames the answers are 8192, 8192 and 3616; after that n is 0, and the empty answer is
    // recorded too, so answers.size() is the number of requests.
    void operator()(SampleBytes& out) {
        std::size_t n = std::min<std::size_t>(kMaxRequestFrames, data.size() / 2 - at);
        for (std::size_t i = 0; i < 2 * n; ++i) out.writeFloat(data[2 * at + i]);
        at += n;
        answers.push_back(n);
    }
    std::vector<float> data;
    std::size_t at = 0;
    std::vector<std::size_t> answers;
};

// A playback of feeder started after `startTick` ticks, as a click would.
struct Playing {
    // The feeder is held by reference and has to outlive this object. Requests are made from
    // settle, not from play(), which is why the completion handler can be added after play() and
    // why the answers are checked just before settling.
    Playing(const TempDir& dir, Feeder& feeder, int startTick) : rig(dir, 24, {}) {
        rig.ticks(startTick);
        sound = rig.host.soundOutput().createSound();
        sound->onSampleRequest("feed", [&feeder](SampleBytes& out) { feeder(out); });
        playback = sound->play();
        playback->onComplete("done", [this] { notices.push_back(rig.engine->mixPosition()); });
        start = rig.frameAt(startTick);
        EXPECT_TRUE(feeder.answers.empty()) << "a request inside the click";
        rig.settle();
    }
    Rig rig;
    std::shared_ptr<OutputSound> sound;
    std::shared_ptr<Playback> playback;
    std::int64_t start = 0;
    std::vector<std::int64_t> notices;  // mix position at each completion notice
};

// Returns the first differing frame counted from at, or -1 when all of want matches exactly. A mix
// that is too short counts as a difference. With at = 100 and i = 5 it compares mix[205] and would
// return 2.
std::int64_t firstDifference(const std::vector<float>& mix, std::int64_t at, const std::vector<float>& want,
                             float gain = 1) {
    for (std::size_t i = 0; i < want.size(); ++i)
        if (mix.size() <= static_cast<std::size_t>(2 * at) + i ||
            mix[static_cast<std::size_t>(2 * at) + i] != want[i] * gain)
            return static_cast<std::int64_t>(i / 2);
    return -1;
}

// The start is clamped to the end of the mix, so a mix that stops earlier passes as silent;
// callers tick on past the sound to give this something to test.
bool silentFrom(const std::vector<float>& mix, std::int64_t at) {
    return std::all_of(mix.begin() + std::min<std::ptrdiff_t>(2 * at, static_cast<std::ptrdiff_t>(mix.size())),
                       mix.end(), [](float s) { return s == 0; });
}

class FeedLength : public ::testing::TestWithParam<std::size_t> {};

TEST_P(FeedLength, PlaysWhatTheFeederGaveThenRaisesOneNotice) {
    std::size_t total = GetParam();
    TempDir dir;
    Feeder feeder(total);
    Playing r(dir, feeder, 2);
    // A tick is 1837.5 frames, so this covers the sound and about ten ticks more: 20 ticks for
    // 20000 frames, 10 for none.
    r.rig.ticks(static_cast<int>(total / 1837) + 10);

    EXPECT_EQ(firstDifference(r.rig.mix, r.start, feeder.data), -1);
    EXPECT_TRUE(silentFrom(r.rig.mix, r.start + static_cast<std::int64_t>(total)));
    ASSERT_EQ(r.notices.size(), 1u);
    EXPECT_GE(r.notices[0], r.start + static_cast<std::int64_t>(total)) << "the notice came before the sound ended";
    // 1838 is one tick rounded up. For 5000 frames started at tick 2 the sound runs from 3675 to
    // 8675, and the notice must fall in 8675 to 10512.
    EXPECT_LT(r.notices[0], r.start + static_cast<std::int64_t>(total) + 1838) << "the notice came late";
    EXPECT_FALSE(r.playback->playing());
    // Every answer but the last kept it going; the last, short one ended it
    // and no request followed.
    ASSERT_FALSE(feeder.answers.empty());
    for (std::size_t i = 0; i + 1 < feeder.answers.size(); ++i)
        EXPECT_GE(feeder.answers[i], static_cast<std::size_t>(kMinRequestFrames));
    EXPECT_LT(feeder.answers.back(), static_cast<std::size_t>(kMinRequestFrames));
    // A total that fills its last answer needs one empty answer to end: 8192 frames take 2
    // requests, 16384 take 3, and 0 takes 1.
    if (total % kMaxRequestFrames == 0) {
        EXPECT_EQ(feeder.answers.size(), total / kMaxRequestFrames + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FeedLength, ::testing::Values(0, 1000, 5000, 8192, 16384, 20000));

TEST(OnDemand, StopSilencesAtOnceAndRaisesNoNotice) {
    TempDir dir;
    // Five seconds far outlast the 15 ticks run here, so the silence can only come from stop().
    Feeder feeder(5 * 44100);
    Playing r(dir, feeder, 0);
    r.rig.ticks(5);
    r.playback->stop();
    // Counted before the next settle, which would be the chance for a further request.
    std::size_t asked = feeder.answers.size();
    EXPECT_FALSE(r.playback->playing());
    r.rig.settle();
    r.rig.ticks(10);

    // Playback began at tick 0, so mix frame and feeder frame are the same number. Frames handed
    // over but not yet mixed at this point must never be heard.
    std::int64_t stopAt = r.rig.frameAt(5);
    std::vector<float> played(feeder.data.begin(), feeder.data.begin() + 2 * stopAt);
    EXPECT_EQ(firstDifference(r.rig.mix, 0, played), -1);
    EXPECT_TRUE(silentFrom(r.rig.mix, stopAt));
    EXPECT_TRUE(r.notices.empty());
    EXPECT_EQ(feeder.answers.size(), asked);
}

TEST(OnDemand, ADetachedFeederIsAskedNoMoreAndTheSoundEnds) {
    TempDir dir;
    Feeder feeder(5 * 44100);
    Playing r(dir, feeder, 0);
    r.rig.ticks(3);
    r.sound->offSampleRequest("feed");
    std::size_t asked = feeder.answers.size();
    // Unlike stop(), detaching lets everything already given play out. Three ticks mix about 5512
    // frames while the first answer alone holds 8192, so the rest is still to come, followed by
    // the usual notice.
    std::int64_t given = static_cast<std::int64_t>(feeder.at);
    r.rig.ticks(20);

    EXPECT_EQ(feeder.answers.size(), asked);
    std::vector<float> played(feeder.data.begin(), feeder.data.begin() + 2 * given);
    EXPECT_EQ(firstDifference(r.rig.mix, 0, played), -1);
    EXPECT_TRUE(silentFrom(r.rig.mix, given));
    EXPECT_EQ(r.notices.size(), 1u);
}

TEST(OnDemand, TheGlobalVolumeAppliesToIt) {
    TempDir dir;
    Feeder feeder(3000);
    Playing r(dir, feeder, 0);
    // Set after the first settle but before any tick, so the volume must also reach frames already
    // fetched. Halving a float is exact here, which allows the comparison without tolerance.
    r.rig.stage->setSoundTransform(SoundTransform{0.5, 0});
    r.rig.settle();
    r.rig.ticks(3);
    EXPECT_EQ(firstDifference(r.rig.mix, 0, feeder.data, 0.5f), -1);
}

TEST(OnDemand, APlaybackWhoseHandleIsDroppedPlaysToItsEnd) {
    TempDir dir;
    Feeder feeder(10000);
    Playing r(dir, feeder, 0);
    // 10000 frames do not fit in one answer, so the playback has to keep itself and its completion
    // handler alive through several requests; they last under six of the ten ticks.
    r.playback.reset();
    r.rig.ticks(10);
    EXPECT_EQ(firstDifference(r.rig.mix, 0, feeder.data), -1);
    EXPECT_EQ(r.notices.size(), 1u);
}

}  // namespace
}  // namespace lp::test
