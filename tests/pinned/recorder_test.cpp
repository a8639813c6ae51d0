// The recorder's numbers written out: the panel's frames, the captions'
// and messages' frames, the meter and the children it commands, held
// against the recorder table and the built panel.

#include <string>

#include "recorder/recorder_table.h"
#include "tests/lesson/course_player.h"
#include "tests/pinned/fact.h"
#include "tests/recorder/fake_audio.h"

namespace lp::test {
namespace {

// The recorder's constants and child names are checked first, without a course. The second test
// then plays the built course with a fake output and a fake microphone. It goes to the main
// screen, opens the panel, waits for it to stop, and starts a capture with rec_btn. While the
// capture runs, the message's frame is read after each tick, and a second click on rec_btn ends
// it.
TEST(RecorderTable, FramesAndNamesAreTheTable) {
    expectFacts("recorder table", {
                                      {"Recordd rests on frame 1", 1, recorder::kRestFrame},
                                      {"Recordd opens from frame 2", 2, recorder::kOpeningFrom},
                                      {"Recordd stands open on frame 18", 18, recorder::kOpenFrame},
                                      {"Recordd closes from frame 19", 19, recorder::kClosingFrom},
                                      {"captions idle on frame 1", 1, recorder::kIdleFrame},
                                      {"captions active on frame 2", 2, recorder::kActiveFrame},
                                      {"message animations end on frame 24", 24, recorder::kMessageFrames},
                                      {"rec_mesg says no microphone on frame 25", 25, recorder::kNoMicFrame},
                                      {"rec_mesg says not allowed on frame 26", 26, recorder::kMicRefusedFrame},
                                      {"the meter has 10 bars", 10, recorder::kMeterBars},
                                      {"the meter has 11 frames", 11, recorder::kMeterFrames},
                                      {"the record button is wired on root frame 43", 43, recorder::kOpener.frame},
                                      {"one output request is at most 8192 frames", 8192, recorder::kFramesPerRequest},
                                  });
    const char* children[] = {"rec_btn",  "rec_lab",  "rec_mesg",  "rec_meter",
                              "play_btn", "play_lab", "play_mesg", "exitt2"};
    // The sizes must match before the loop, which indexes both arrays by the local one's length; a
    // shorter table would be read past its end. The comparison goes by position, so a change of
    // order fails too.
    ASSERT_EQ(std::size(recorder::kChildren), std::size(children));
    for (std::size_t i = 0; i < std::size(children); ++i)
        EXPECT_STREQ(recorder::kChildren[i], children[i]) << "recorder table: the children of Recordd";
}

TEST(RecorderTable, TheBuiltMessagesAnimateOnFramesTwoToTwentyFourAndLoop) {
    // The player is handed pointers to both fakes, so they are declared before it: locals are
    // destroyed in reverse order, and the fakes outlast the player.
    FakeOutput out;
    FakeMic mic;
    CoursePlayer p;
    p.host.attachAudio(&out, &mic);
    p.toMainScreen();
    p.click("record");
    // Opening takes several ticks, so the frame is read only once the panel has stopped; straight
    // after the click it would still be on its way to 18.
    ASSERT_GE(p.tickUntil([&] { return !p.at("Recordd").isPlaying(); }, 40), 0);
    ASSERT_EQ(p.at("Recordd").currentFrame(), 18);
    // The record message has two still frames after its animation: no
    // microphone (25) and the microphone not allowed (26).
    EXPECT_EQ(p.at("Recordd/rec_mesg").totalFrames(), 26) << "rec_mesg: frames 2 to 24 animate, then 25 and 26";
    EXPECT_EQ(p.at("Recordd/play_mesg").totalFrames(), 24) << "play_mesg: the message animation is frames 2 to 24";
    p.click("Recordd/rec_btn");
    Clip& mesg = p.at("Recordd/rec_mesg");
    ASSERT_TRUE(mesg.isPlaying());
    int previous = mesg.currentFrame(), loops = 0;
    // The frames seen in one round are 2 to 23, which is 22 ticks. These 72 ticks hold three
    // rounds (66) with 6 to spare, so the two loops required below leave some slack.
    for (int i = 0; i < 3 * 24; ++i) {
        p.ticks(1);
        const int now = mesg.currentFrame();
        EXPECT_GE(now, 2) << "the running message never shows its idle frame 1";
        // A loop shows as a drop in the frame number, for example from 23 to 2. A frame that
        // merely repeats is not counted, so a message stuck in place fails on the loop count
        // instead.
        if (now < previous) {
            ++loops;
            // Frame 24, entered after 23, sends it straight back to frame 2.
            EXPECT_EQ(previous, 23) << "the message loops from its frame 24";
            EXPECT_EQ(now, 2) << "back to frame 2";
        }
        previous = now;
    }
    EXPECT_GE(loops, 2);
    // The same button starts and stops the capture, so this second click must end both the capture
    // and the animation.
    p.click("Recordd/rec_btn");
    EXPECT_EQ(mesg.currentFrame(), 1) << "a stopped capture puts the message back on frame 1";
}

}  // namespace
}  // namespace lp::test
