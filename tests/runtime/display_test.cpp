// What clips show and sound: colour transforms, text fields, sliders, the
// serials the renderer redraws by, and the epoch audio tracks resync by.

#include <cmath>
#include <functional>
#include <limits>

#include "tests/runtime/stage_fixture.h"

namespace lp::test {
namespace {

// The scaled value has to be clamped before it becomes a byte, or it would wrap. 200 * -1 + 255
// gives 55, 100 + 200 gives 300 and shows as 255, and 255 * 16711680 - 5e9 is about -7.4e8 and
// shows as 0, although the product alone exceeds a signed 32-bit integer. A NaN multiplier has to
// end as 0, since converting NaN to an integer is undefined in C++.
TEST(ColourTransform, AChannelShowsAsValueTimesMultiplierPlusOffsetWithin0To255) {
    struct Case {
        int v;
        double m, o;
        int shown;
    } const cases[] = {
        {100, 1, 0, 100},      {100, 0.5, 0, 50},        {100, 0, 30, 30},
        {100, 1, 200, 255},    {100, 1, -200, 0},        {200, -1, 255, 55},
        {10, 10, 0, 100},      {30, 10, 0, 255},         {0, 16711680, 0, 0},
        {1, 16711680, 0, 255}, {255, 16711680, -5e9, 0}, {128, std::numeric_limits<double>::quiet_NaN(), 0, 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(int{ColourTransform::apply(static_cast<std::uint8_t>(k.v), k.m, k.o)}, k.shown)
            << k.v << " * " << k.m << " + " << k.o;
}

class Display : public StageTest {
protected:
    void SetUp() override {
        // The scene has a single frame and each child spans it, so no child is discarded and made
        // again while a test runs.
        pb.root("scene")
            .child("pic", "Pic")
            .child("box", "Box")
            .child("field", "Field")
            .child("slider", "Slider")
            .child("track", "Track");
        // The same rectangle on frames 1..2, then another that moves over 3..5.
        pb.symbol("Pic", 5).stopped().shape(1, 2).shape(3, 5, 0, 40);
        // Only frame 2 holds the inner clip, so going from frame 1 to 2 and then to 3 makes it
        // appear and go again.
        pb.symbol("Box", 3).stopped().child("inner", "Pic", 2, 2);
        pb.symbol("Field", 1, SymbolKind::TextField).text("hello");
        pb.symbol("Slider", 1, SymbolKind::Slider).slider(0, 10, 5);
        // Unlike the other children the track is not stopped, so it moves with each tick. Its 40
        // frames leave room for the 5 + 20 ticks of the serial test, which take it from frame 1 to
        // 26 without wrapping.
        pb.symbol("Track", 40).sound("sentence");  // a sound, nothing to draw
        start();
    }
};

// The steps share one stage and their order matters, because each starts where the one before left
// off. The picture goes from frame 1 to 2 (same rectangle), to 3 (another rectangle) and to 4 (the
// tween has moved), and "show" counts as a change only because "hide" came before it.
TEST_F(Display, SerialsChangeExactlyWhenSomethingVisibleChanges) {
    struct Step {
        const char* name;
        const char* clip;  // whose serial must follow the stage's
        std::function<void(Display&)> run;
        bool changes;
    } const steps[] = {
        {"a sounding track advances", "track", [](Display& d) { d.tick(5); }, false},
        {"a frame with the same display list", "pic", [](Display& d) { d.at("pic").stopAt(2); }, false},
        {"a frame with another display list", "pic", [](Display& d) { d.at("pic").stopAt(3); }, true},
        {"a tween moves", "pic", [](Display& d) { d.at("pic").stepForward(); }, true},
        {"hide", "pic", [](Display& d) { d.at("pic").setVisible(false); }, true},
        {"show", "pic", [](Display& d) { d.at("pic").setVisible(true); }, true},
        {"colour transform", "pic",
         [](Display& d) {
             d.at("pic").setColourTransform({0.5, 1, 1, 1, 0, 0, 0, 0});
         },
         true},
        {"another colour transform", "pic",
         [](Display& d) {
             // This replaces a transform that is already set, so the serial has to move between
             // two transforms as well as on leaving the default.
             d.at("pic").setColourTransform({1, 1, 1, 1, 10, 0, 0, 0});
         },
         true},
        {"text", "field", [](Display& d) { d.at("field").setText("goodbye"); }, true},
        {"slider value", "slider", [](Display& d) { d.at("slider").setValue(7); }, true},
        {"a child appears", "box", [](Display& d) { d.at("box").stopAt(2); }, true},
        {"a child goes", "box", [](Display& d) { d.at("box").stopAt(3); }, true},
        {"the track plays on past the others", "track", [](Display& d) { d.tick(20); }, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Clip& c = at(s.clip);
        // All three serials are read before the step runs. The checks only ask whether they differ
        // afterwards, so a serial may move by any amount.
        auto drawn = stage().drawSerial(), root = at("").serial(), own = c.serial();
        s.run(*this);
        EXPECT_EQ(stage().drawSerial() != drawn, s.changes);
        // A change deep in the tree has to reach the root's serial too, or a renderer that looks
        // at the root first would miss it.
        EXPECT_EQ(at("").serial() != root, s.changes);
        EXPECT_EQ(c.serial() != own, s.changes);
    }
    // Had the track stopped by itself, the two steps that expect no change would pass without
    // testing anything.
    ASSERT_TRUE(at("track").isPlaying());
}

TEST_F(Display, ANewColourTransformReplacesTheOld) {
    Clip& pic = at("pic");
    pic.setColourTransform({0.5, 0.5, 0.5, 1, 10, 0, 0, 0});
    // The values are picked so that combining the two transforms would show: multiplying the first
    // values would leave 0.5 where replacing gives 1.
    const ColourTransform second{1, 2, 1, 1, 0, 0, -5, 0};
    pic.setColourTransform(second);
    EXPECT_EQ(pic.colourTransform(), second);
}

TEST_F(Display, TextFieldsHoldTheirText) {
    Clip& field = at("field");
    EXPECT_EQ(field.text(), "hello");
    field.setText("");
    EXPECT_EQ(field.text(), "");
    // Text outside ASCII has to come back exactly as it was set.
    field.setText("naïve café");
    EXPECT_EQ(field.text(), "naïve café");
}

// The slider runs from 0 to 10, so 12 and 50 end at 10 and -3 and -1 at 0, whether set or dragged.
// 2.5 stays as it is, so values are not rounded to whole numbers.
TEST_F(Display, SliderValuesAreClampedAndOnlyADragGivesNotice) {
    struct Case {
        const char* name;
        bool drag;
        double to;
        double value;
    } const cases[] = {
        {"set", false, 7, 7},
        {"set above max", false, 12, 10},
        {"set below min", false, -3, 0},
        {"drag", true, 3, 3},
        {"drag above max", true, 50, 10},
        {"drag below min", true, -1, 0},
        {"drag inside", true, 2.5, 2.5},
    };
    Clip& slider = at("slider");
    std::vector<double> notices;  // the value the handler saw
    // Reading the value inside the handler shows that the clamped value is already stored when the
    // notice goes out: a drag to 50 is seen as 10.
    slider.on(Event::ThumbDrag, "h", [&](Clip& s) { notices.push_back(s.value()); });
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        notices.clear();
        if (k.drag)
            slider.dragTo(k.to);
        else
            slider.setValue(k.to);
        EXPECT_EQ(slider.value(), k.value);
        // Comparing the whole list also checks the count: one notice for a drag, none for a set.
        EXPECT_EQ(notices, k.drag ? std::vector<double>{k.value} : std::vector<double>{});
    }
}

// One track goes through all the steps in order, so each frame number follows from the step
// before: three ticks take it from 1 to 4, and one more while hidden to 5. "play" changes the
// epoch while the frame stays at 5, so the frame number alone cannot tell a listener that sound
// has started again.
TEST_F(Display, TheSoundEpochChangesOnEveryStartStopAndJumpOnly) {
    struct Step {
        const char* name;
        std::function<void(Display&, Clip&)> run;
        bool changes;
        int frame;  // where the track stands afterwards
    } const steps[] = {
        {"plays on", [](Display& d, Clip&) { d.tick(3); }, false, 4},
        {"plays on hidden",
         [](Display& d, Clip& t) {
             // Hiding a clip neither stops its playhead nor interrupts its sound.
             t.setVisible(false);
             d.tick();
         },
         false, 5},
        {"stop", [](Display&, Clip& t) { t.stop(); }, true, 5},
        {"ticks while stopped", [](Display& d, Clip&) { d.tick(2); }, false, 5},
        {"play", [](Display&, Clip& t) { t.play(); }, true, 5},
        {"play from", [](Display&, Clip& t) { t.playFrom(20); }, true, 20},
        {"stop at", [](Display&, Clip& t) { t.stopAt(2); }, true, 2},
        {"step forward", [](Display&, Clip& t) { t.stepForward(); }, true, 3},
        {"step back", [](Display&, Clip& t) { t.stepBack(); }, true, 2},
        {"play from the last frame", [](Display&, Clip& t) { t.playFrom(40); }, true, 40},
        {"wraps to frame 1", [](Display& d, Clip&) { d.tick(); }, true, 1},
        {"plays on after the wrap", [](Display& d, Clip&) { d.tick(); }, false, 2},
    };
    Clip& track = at("track");
    ASSERT_TRUE(track.isTrack());
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        auto epoch = track.soundEpoch();
        s.run(*this, track);
        EXPECT_EQ(track.soundEpoch() != epoch, s.changes);
        EXPECT_EQ(track.currentFrame(), s.frame);
    }
}

using Tracks = StageTest;

TEST_F(Tracks, TracksListsTheLiveAudioTrackClipsAndARecreatedOneStartsANewEpoch) {
    // The scene is stopped, so ticks move the tracks but not the scene. "t" lives on frame 1 only,
    // while "music" spans both frames and survives the jumps.
    pb.root("scene", 2).stopped().child("t", "Track", 1, 1).child("music", "Track");
    pb.symbol("Track", 10).sound("s");
    start();
    // The list is fetched anew on each call, because the jumps below discard and create clips.
    auto paths = [this] {
        std::vector<std::string> p;
        for (const Clip* t : stage().tracks()) p.push_back(t->path());
        return p;
    };
    EXPECT_EQ(paths(), (std::vector<std::string>{"t", "music"}));
    // This moves "t" to frame 4, so finding it on frame 1 later shows that it was made afresh.
    tick(3);
    // The epoch is kept as a value, because the clip it came from is discarded by the next jump.
    const auto before = at("t").soundEpoch();
    at("/").stopAt(2);
    EXPECT_EQ(paths(), (std::vector<std::string>{"music"}));
    at("/").stopAt(1);
    // "t" comes first in the scene's items but last here: the recreated clip joins the end of the
    // list.
    EXPECT_EQ(paths(), (std::vector<std::string>{"music", "t"}));
    EXPECT_EQ(at("t").currentFrame(), 1);
    EXPECT_TRUE(at("t").isPlaying());
    // A mixer that follows the track at "t" must see that its sound started
    // again from the beginning.
    EXPECT_NE(at("t").soundEpoch(), before);
}

}  // namespace
}  // namespace lp::test
