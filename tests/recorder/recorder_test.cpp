// The voice recorder on the bundled course, with a microphone and a sound
// output that the test drives by hand: the opener, the state table, the
// hand-over and the feeder, and the edge cases that matter.

#include <gtest/gtest.h>

#include <numeric>

#include "recorder/recorder_table.h"
#include "runtime/hit_test.h"
#include "runtime/tween.h"
#include "tests/lesson/course_player.h"
#include "tests/recorder/fake_audio.h"

namespace lp::test {
namespace {

namespace p = recorder::paths;
using recorder::kActiveFrame;
using recorder::kIdleFrame;

// Samples 1, 2, 3, ... from `from`: every sample differs, so a sample played
// twice, dropped or out of order shows.
std::vector<float> ramp(std::size_t n, float from) {
    std::vector<float> v(n);
    std::iota(v.begin(), v.end(), from);
    return v;
}

class Recorder : public ::testing::Test {
protected:
    void SetUp() override {
        cp.host.attachAudio(&out, &mic);
        cp.toMainScreen();
    }
    Clip& at(const char* path) { return cp.at(path); }
    void open() {
        cp.click(p::record);
        ASSERT_GE(cp.tickUntil([&] { return at(p::recordd).currentFrame() == recorder::kOpenFrame; }, 40), 0);
    }
    void close() {
        cp.click(p::exitt2);
        ASSERT_GE(cp.tickUntil([&] { return at(p::recordd).currentFrame() == 1 && !at(p::recordd).isPlaying(); }, 40),
                  0);
    }
    void recordClick() { cp.click(p::recBtn); }
    void playClick() { cp.click(p::playBtn); }
    // Records these samples, block by block, and stops.
    void record(const std::vector<std::vector<float>>& blocks) {
        recordClick();
        for (auto& b : blocks) mic.deliver(b);
        recordClick();
    }
    // Answers requests until the playback ends; every frame carries the same
    // sample left and right. Returns the samples and the frames of each request.
    std::vector<float> playOut(std::vector<std::size_t>* perRequest = nullptr) {
        std::vector<float> got;
        auto pb = out.last();
        for (int guard = 0; pb && pb->playing() && guard < 1000; ++guard) {
            auto frames = out.request(*pb);
            if (perRequest) perRequest->push_back(frames.size());
            for (auto [l, r] : frames) {
                EXPECT_EQ(l, r);
                got.push_back(l);
            }
        }
        return got;
    }
    int completions() const {
        return static_cast<int>(std::count(cp.host.events.begin(), cp.host.events.end(), "log SOUND_COMPLETE"));
    }
    bool recShown() { return at(p::recBtn).visible() && at(p::recLab).visible(); }
    bool playShown() { return at(p::playBtn).visible() && at(p::playLab).visible(); }
    bool playHidden() { return !at(p::playBtn).visible() && !at(p::playLab).visible(); }
    void expectReady() {
        EXPECT_TRUE(recShown());
        EXPECT_TRUE(playShown());
        EXPECT_EQ(at(p::recLab).currentFrame(), kIdleFrame);
        EXPECT_EQ(at(p::playLab).currentFrame(), kIdleFrame);
        EXPECT_EQ(at(p::recMesg).currentFrame(), kIdleFrame);
        EXPECT_EQ(at(p::playMesg).currentFrame(), kIdleFrame);
        EXPECT_FALSE(at(p::recMesg).isPlaying());
        EXPECT_FALSE(at(p::playMesg).isPlaying());
        EXPECT_FALSE(mic.capturing());
    }

    FakeOutput out;
    FakeMic mic;
    CoursePlayer cp;
};

TEST_F(Recorder, OpeningStopsTheLessonSetsTheMicrophoneAndStartsFresh) {
    ASSERT_TRUE(at("mysound").isPlaying());  // page 1 speaks on the main screen
    open();
    EXPECT_FALSE(at("mysound").isPlaying());
    EXPECT_EQ(mic.silence, 0);
    EXPECT_EQ(mic.gain_, 50);
    EXPECT_EQ(mic.rate_, 44);
    EXPECT_TRUE(recShown());
    EXPECT_TRUE(playHidden());
    EXPECT_EQ(mic.requests, 0);  // granted: nothing to ask
    EXPECT_TRUE(at(p::exitt2).handCursor());
    EXPECT_TRUE(cp.host.warnings.empty()) << cp.host.warnings.front();
}

TEST_F(Recorder, EachOpeningAsksForTheMicrophoneWhileItIsNotGranted) {
    for (MicPermission perm : {MicPermission::Denied, MicPermission::Undetermined}) {
        mic.permission_ = perm;
        mic.requests = 0;
        open();
        cp.click(p::record);  // open: plays the opening again
        EXPECT_EQ(mic.requests, 2);
        if (perm == MicPermission::Denied) continue;  // refused: nothing is recorded (below)
        // Not yet answered, the panel works all the same: no blocks, an
        // empty recording that ends at its first request.
        open();
        record({});
        playClick();
        EXPECT_TRUE(playOut().empty());
        expectReady();
    }
    mic.permission_ = MicPermission::Granted;
    mic.requests = 0;
    cp.click(p::record);
    EXPECT_EQ(mic.requests, 0);
}

TEST_F(Recorder, ACaptionClickReachesItsToggle) {
    open();
    // The middle of rec_lab's box, on the stage (Recordd stands at the origin).
    const Item* lab = at(p::recordd).def().items.data();
    for (const Item& it : at(p::recordd).def().items)
        if (it.name == "rec_lab") lab = &it;
    Keyframe k = placementAt(*lab, recorder::kOpenFrame);
    Hit hit = hitTest(cp.stage, {k.x + 40, k.y + 60});
    ASSERT_NE(hit.control, nullptr);
    // The toggle's face, whose click reaches the toggle.
    EXPECT_EQ(hit.control->parent()->path(), p::recBtn);
}

TEST_F(Recorder, RecordThenStopAtOncePlaysNothingAndEndsAtOnce) {
    open();
    recordClick();
    EXPECT_TRUE(mic.capturing());
    EXPECT_EQ(at(p::recLab).currentFrame(), kActiveFrame);
    EXPECT_TRUE(at(p::recMesg).isPlaying());
    EXPECT_TRUE(playHidden());
    recordClick();
    expectReady();
    playClick();
    EXPECT_EQ(at(p::playLab).currentFrame(), kActiveFrame);
    std::vector<std::size_t> frames;
    EXPECT_TRUE(playOut(&frames).empty());
    EXPECT_EQ(frames, std::vector<std::size_t>{0});
    EXPECT_EQ(completions(), 1);
    expectReady();
}

TEST_F(Recorder, PlaybackWritesEverySampleTwiceAtMost8192FramesARequest) {
    struct Case {
        std::size_t samples;
        std::vector<std::size_t> requests;  // frames each request receives
    };
    const Case cases[] = {
        {16384, {8192, 8192, 0}},  // a multiple of 8192: the next request ends it
        {8192 + 3000, {8192, 3000, 0}},
        {100, {100}},
    };
    for (const Case& c : cases) {
        open();
        record({ramp(c.samples, 1)});
        playClick();
        std::vector<std::size_t> frames;
        EXPECT_EQ(playOut(&frames), ramp(c.samples, 1)) << c.samples;
        EXPECT_EQ(frames, c.requests) << c.samples;
        expectReady();
    }
    EXPECT_EQ(completions(), 3);
}

TEST_F(Recorder, StoppingKeepsTheReadPositionAndANaturalEndRewinds) {
    open();
    record({ramp(20000, 1)});
    playClick();
    auto first = out.request(*out.last());
    ASSERT_EQ(first.size(), 8192u);
    EXPECT_FALSE(recShown());  // hidden during a playback
    playClick();               // stop
    expectReady();
    EXPECT_EQ(completions(), 0);
    playClick();  // goes on from where the feeder had read to
    auto rest = playOut();
    EXPECT_EQ(rest, ramp(20000 - 8192, 8193));
    expectReady();
    playClick();  // after the natural end: from the start
    EXPECT_EQ(playOut(), ramp(20000, 1));
}

TEST_F(Recorder, ASecondCaptureReplacesTheFirst) {
    open();
    record({ramp(5000, 1)});
    record({ramp(3000, 900), ramp(2048, 5000)});
    playClick();
    std::vector<float> want = ramp(3000, 900);
    auto more = ramp(2048, 5000);
    want.insert(want.end(), more.begin(), more.end());
    EXPECT_EQ(playOut(), want);
}

TEST_F(Recorder, TheEarlierRecordingPlaysDuringALaterCapture) {
    open();
    record({ramp(10000, 1)});
    recordClick();  // Recording (later)
    mic.deliver(ramp(2048, 50000));
    playClick();  // Playing while recording
    EXPECT_FALSE(recShown());
    EXPECT_EQ(at(p::recLab).currentFrame(), kActiveFrame);
    EXPECT_EQ(at(p::playLab).currentFrame(), kActiveFrame);
    EXPECT_TRUE(at(p::recMesg).isPlaying());
    EXPECT_TRUE(at(p::playMesg).isPlaying());
    auto part = out.request(*out.last());
    mic.deliver(ramp(2048, 60000));  // the capture goes on
    EXPECT_EQ(part.front().first, 1.0f);
    std::vector<float> played = playOut();
    EXPECT_EQ(played.size(), 10000u - 8192u);
    // Back to Recording (later): the record toggle is back, still capturing.
    EXPECT_TRUE(recShown());
    EXPECT_TRUE(mic.capturing());
    EXPECT_EQ(at(p::recLab).currentFrame(), kActiveFrame);
    recordClick();
    playClick();
    std::vector<float> want = ramp(2048, 50000);
    auto more = ramp(2048, 60000);
    want.insert(want.end(), more.begin(), more.end());
    EXPECT_EQ(playOut(), want);
}

TEST_F(Recorder, PlayControlsStayHiddenAfterEachOpeningUntilItsFirstCaptureStops) {
    open();
    record({ramp(4096, 1)});
    EXPECT_TRUE(playShown());
    close();
    open();
    EXPECT_TRUE(playHidden());  // the earlier recording is gone
    recordClick();
    EXPECT_TRUE(playHidden());
    recordClick();
    EXPECT_TRUE(playShown());
    playClick();
    EXPECT_TRUE(playOut().empty());
}

TEST_F(Recorder, ClosingDuringAPlaybackLetsItPlayOnAndLogAtItsEnd) {
    open();
    record({ramp(9000, 1)});
    playClick();
    out.request(*out.last());
    close();
    EXPECT_EQ(completions(), 0);
    EXPECT_EQ(playOut(), ramp(9000 - 8192, 8193));
    EXPECT_EQ(completions(), 1);
    EXPECT_TRUE(recShown());
}

TEST_F(Recorder, ReopeningEndsAnEarlierPlaybackAtItsNextRequest) {
    open();
    record({ramp(30000, 1)});
    playClick();
    auto earlier = out.last();
    out.request(*earlier);
    close();
    open();
    EXPECT_FALSE(recShown());  // as the earlier opening left it, until that playback ends
    EXPECT_TRUE(playHidden());
    EXPECT_TRUE(out.request(*earlier).empty());  // it reads the new, empty recording
    EXPECT_EQ(completions(), 1);
    EXPECT_TRUE(recShown());
    EXPECT_TRUE(playHidden());
}

TEST_F(Recorder, ACaptureLeftRunningIsStoppedWhenThePanelOpensAgain) {
    open();
    recordClick();
    mic.deliver(ramp(2048, 1));
    close();
    mic.deliver(ramp(2048, 3000));  // still capturing while closed
    open();
    EXPECT_FALSE(mic.capturing());
    EXPECT_EQ(at(p::recLab).currentFrame(), kIdleFrame);
    record({ramp(100, 7)});
    playClick();
    EXPECT_EQ(playOut(), ramp(100, 7));
}

TEST_F(Recorder, RecordWhileThePanelMovesReplaysTheOpeningAndStartsFresh) {
    // While it opens, stands open and closes.
    for (int moment : {5, recorder::kOpenFrame, 25}) {
        open();
        record({ramp(3000, 1)});
        if (moment > recorder::kOpenFrame) {
            cp.click(p::exitt2);
            ASSERT_GE(cp.tickUntil([&] { return at(p::recordd).currentFrame() == moment; }, 40), 0);
        } else if (moment < recorder::kOpenFrame) {
            close();
            cp.click(p::record);
            ASSERT_GE(cp.tickUntil([&] { return at(p::recordd).currentFrame() == moment; }, 40), 0);
        }
        cp.click(p::record);
        EXPECT_EQ(at(p::recordd).currentFrame(), recorder::kOpeningFrom) << moment;
        EXPECT_TRUE(at(p::recordd).isPlaying());
        ASSERT_GE(cp.tickUntil([&] { return at(p::recordd).currentFrame() == recorder::kOpenFrame; }, 40), 0);
        EXPECT_TRUE(playHidden()) << moment;
        EXPECT_FALSE(at(p::recordd).isPlaying());
        record({});
        playClick();
        EXPECT_TRUE(playOut().empty()) << moment;  // the recording was lost
    }
}

TEST_F(Recorder, TheMessagesLoopWhileActiveAndTheMeterFollowsTheVoice) {
    open();
    recordClick();
    int seen = 0;
    for (int i = 0; i < 3 * recorder::kMessageFrames; ++i) {
        cp.ticks(1);
        EXPECT_GE(at(p::recMesg).currentFrame(), kActiveFrame);
        seen = std::max(seen, at(p::recMesg).currentFrame());
    }
    EXPECT_GE(seen, recorder::kMessageFrames - 1);
    mic.deliver(std::vector<float>(2048, 0.0f));
    EXPECT_EQ(at(p::recMeter).currentFrame(), 1);
    mic.deliver(std::vector<float>(2048, 1.0f));
    EXPECT_EQ(at(p::recMeter).currentFrame(), recorder::kMeterFrames);
    mic.deliver(std::vector<float>(2048, 0.01f));  // -40 dB
    EXPECT_GT(at(p::recMeter).currentFrame(), 1);
    EXPECT_LT(at(p::recMeter).currentFrame(), recorder::kMeterFrames);
    recordClick();
    EXPECT_EQ(at(p::recMeter).currentFrame(), 1);
}

// The words the message clip shows where it stands.
std::string messageText(Clip& c) {
    std::string words;
    for (const Item& it : c.def().items)
        if (activeOn(it, c.currentFrame()))
            if (auto* t = std::get_if<TextGraphic>(&it.graphic)) words += t->text;
    return words;
}

// Nothing to record from: the record toggle says why in its message and
// stays idle; nothing is captured, and a recording made before stays.
TEST_F(Recorder, WithoutAMicrophoneOrItsPermissionThePanelSaysWhyAndRecordsNothing) {
    struct Case {
        bool found;
        MicPermission permission;
        const char* says;
    };
    const Case cases[] = {
        {false, MicPermission::Granted, "No microphone found"},
        {true, MicPermission::Denied, "Microphone not allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        mic.found_ = true;
        mic.permission_ = MicPermission::Granted;
        open();
        record({ramp(3000, 1)});
        mic.found_ = c.found;
        mic.permission_ = c.permission;
        recordClick();
        EXPECT_FALSE(mic.capturing());
        EXPECT_EQ(at(p::recLab).currentFrame(), kIdleFrame);
        EXPECT_FALSE(at(p::recMesg).isPlaying());
        EXPECT_EQ(messageText(at(p::recMesg)), c.says);
        mic.deliver(ramp(500, 9000));
        playClick();
        EXPECT_EQ(playOut(), ramp(3000, 1)) << "the earlier recording, untouched";
        // Once the microphone is there, a click records again.
        mic.found_ = true;
        mic.permission_ = MicPermission::Granted;
        recordClick();
        EXPECT_TRUE(mic.capturing());
        EXPECT_TRUE(at(p::recMesg).isPlaying());
        recordClick();
        close();
    }
}

// A host without a microphone or a sound card: the panel opens, says there
// is no microphone, and its toggles work.
TEST(RecorderWithoutAudio, ThePanelOpensAndSaysThereIsNoMicrophone) {
    CoursePlayer cp;
    cp.toMainScreen();
    cp.click(p::record);
    ASSERT_GE(cp.tickUntil([&] { return cp.at(p::recordd).currentFrame() == recorder::kOpenFrame; }, 40), 0);
    cp.click(p::recBtn);
    EXPECT_EQ(messageText(cp.at(p::recMesg)), "No microphone found");
    EXPECT_EQ(cp.at(p::recLab).currentFrame(), kIdleFrame);
    EXPECT_FALSE(cp.at(p::playBtn).visible()) << "nothing recorded, nothing to play";
    cp.click(p::recBtn);
    EXPECT_TRUE(cp.at(p::recBtn).visible());
    EXPECT_TRUE(cp.host.warnings.empty());
}

}  // namespace
}  // namespace lp::test
