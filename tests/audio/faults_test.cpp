// Faults the player meets at run time: a sound that cannot be decoded or is
// missing, no sound card, a card lost while playing, no microphone. Each
// gives one line and the player goes on, silent where it must be.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "tests/audio/audio_rig.h"

namespace lp::test {
namespace {

// Provokes faults through a Rig and checks the lines in rig.reports, then that the remaining
// sound, the clock and the completion notices carry on. Driver faults come from environment
// variables, which have to be set before the Rig is built, since a missing card is already
// reported when its constructor returns. Where time is hand driven, it moves only when a test
// changes now, and the engine sees the change at the next clock reading or settle.
constexpr int kFloatWav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;

// Sets environment variables for one test and puts them back after it.
class Env {
public:
    // Copies the old value before setenv, which may invalidate the pointer getenv gave. An unset
    // variable is kept as nullopt, so that it differs from one set to an empty string.
    void set(const char* name, const std::string& value) {
        const char* old = getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name, value.c_str(), 1);
    }
    // Undoes the changes newest first. If one name was set twice, the value saved first is the one
    // from before the test, and it has to be written last.
    ~Env() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Counts lines, not occurrences: a line that holds the text twice adds 1.
int linesWith(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (auto& l : lines) n += l.find(text) != std::string::npos;
    return n;
}

// Plays a short on-demand sound and reports whether its notice came.
struct Beep {
    // Both handlers capture this, so a Beep must stay where it was built.
    explicit Beep(Host& host) : sound(host.soundOutput().createSound()) {
        sound->onSampleRequest("f", [this](SampleBytes& out) {
            // The flag is tested in the loop but set after it: the first request gets all 600
            // floats (300 stereo frames, about 7 ms) and a later one gets an empty answer, which
            // ends the sound.
            for (int i = 0; i < 2 * 300 && !given; ++i) out.writeFloat(0.25f);
            given = true;
        });
        playback = sound->play();
        playback->onComplete("c", [this] { ++notices; });
    }
    std::shared_ptr<OutputSound> sound;
    std::shared_ptr<Playback> playback;
    bool given = false;
    int notices = 0;
};

TEST(Faults, AnUndecodableOrMissingSoundIsOneLineAndTheOthersPlayOn) {
    TempDir dir;
    std::ofstream(dir.file("bad.wav")) << "this is not a sound file";
    writeSound(dir.file("good.wav"), kFloatWav, 2, noise(44100 * 2, 3));
    writeSound(dir.file("slow.wav"), kFloatWav, 2, noise(22050 * 2, 3), 22050);
    auto good = readStereo(dir.file("good.wav"));
    Rig rig(dir, 24, {{"bad.wav"}, {"good.wav"}, {""}, {"slow.wav"}});

    // Every round starts all four tracks again, so the counts of 1 below show that a fault is told
    // once per sound, not once per play.
    for (int round = 0; round < 3; ++round) {
        for (const char* t : {"t1", "t2", "t3", "t4"}) rig.at(t).playFrom(1);
        rig.settle();
        rig.ticks(4);
    }
    EXPECT_EQ(linesWith(rig.reports, "bad.wav"), 1);
    EXPECT_EQ(linesWith(rig.reports, "sound s3 is not in the course pack"), 1);
    EXPECT_EQ(linesWith(rig.reports, "22050 Hz"), 1);
    EXPECT_EQ(rig.reports.size(), 3u);
    // Only the good track is heard, from frame 1 at each round's start.
    for (int round = 0; round < 3; ++round) {
        // Four ticks at 24 a second are 7350 frames, so the rounds begin at mix frames 0, 7350 and
        // 14700. Exact equality also proves that the three faulty tracks add nothing to the mix.
        std::int64_t at = rig.frameAt(4 * round), n = rig.frameAt(4) - rig.frameAt(0);
        for (std::int64_t i = 0; i < 2 * n; ++i)
            ASSERT_EQ(rig.mix[static_cast<std::size_t>(2 * at + i)], good[static_cast<std::size_t>(i)]);
    }
}

TEST(Faults, WithoutASoundCardThePlayerRunsSilentOnTheMonotonicClock) {
    // Declared before the Rig, hence destroyed after it: the variables go back only once the
    // engine is gone.
    Env env;
    env.set("SDL_AUDIODRIVER", "lp-no-such-driver");
    double now = 100;
    TempDir dir;
    Rig rig(dir, 24, {}, handDriven(now, AudioSettings::Device::Card));
    ASSERT_EQ(rig.reports.size(), 1u);
    EXPECT_NE(rig.reports[0].find("no audio device"), std::string::npos) << rig.reports[0];
    EXPECT_TRUE(rig.engine->silent());

    Beep beep(rig.host);
    Clock& clock = rig.engine->clock();
    // The clock need not read 0 or 100 here, so only differences from this reading are checked.
    double start = clock.seconds();
    now += 0.5;
    rig.settle();
    EXPECT_NEAR(clock.seconds() - start, 0.5, 1e-9);
    now += 0.1;
    rig.settle();
    // The 300 frames last about 7 ms and 0.6 s have passed, though no card ever took them.
    EXPECT_EQ(beep.notices, 1) << "an on-demand sound still ends";
}

TEST(Faults, ACardLostWhilePlayingGivesOneLineAndTheClockGoesOn) {
    double now = 0;
    TempDir dir;
    Rig rig(dir, 24, {}, handDriven(now));
    Clock& clock = rig.engine->clock();
    std::vector<float> buffer(2 * 512);
    for (int i = 0; i < 40; ++i) {  // about half a second of sound
        now += 512.0 / 44100;
        rig.engine->deviceCallback(buffer.data(), 512);
        rig.settle();
    }
    Beep beep(rig.host);  // starts, then the card stops taking sound
    rig.settle();
    double before = clock.seconds();
    now += 2;
    // Nothing else runs between the jump in time and the checks below, so reading the clock must
    // itself discover the loss and report it.
    double after = clock.seconds();
    ASSERT_EQ(rig.reports.size(), 1u);
    EXPECT_NE(rig.reports[0].find("the audio device stopped"), std::string::npos) << rig.reports[0];
    EXPECT_TRUE(rig.engine->silent());
    now += 1;
    // The tight tolerance shows that the clock now follows the system time directly, not in steps
    // of 512 frames.
    EXPECT_NEAR(clock.seconds() - after, 1, 1e-9);
    EXPECT_GE(after, before);
    rig.settle();
    EXPECT_EQ(beep.notices, 1);
    rig.engine->deviceCallback(buffer.data(), 512);  // a late callback only plays silence
    EXPECT_EQ(rig.reports.size(), 1u);
}

TEST(Faults, WithoutAMicrophoneACaptureGetsNoBlocksAndOneLine) {
    TempDir dir;
    Env env;
    env.set("SDL_AUDIODRIVER", "disk");
    env.set("SDL_DISKAUDIOFILE", dir.file("out.raw"));
    // The disk driver can still write its output, so the card opens and only the capture fails; a
    // single report in total confirms that.
    env.set("SDL_DISKAUDIOFILEIN", dir.file("no-such-input.raw"));
    AudioSettings s;
    s.device = AudioSettings::Device::Card;
    Rig rig(dir, 24, {}, std::move(s));
    Microphone& mic = rig.host.microphone();
    int blocks = 0;
    // The second pass starts a fresh capture after the first was detached, and must not repeat the
    // line.
    for (int i = 0; i < 2; ++i) {
        mic.onSampleData("rec", [&](const SampleBytes&) { ++blocks; });
        rig.settle();
        mic.offSampleData("rec");
    }
    EXPECT_EQ(blocks, 0);
    EXPECT_EQ(linesWith(rig.reports, "no microphone"), 1);
    EXPECT_EQ(rig.reports.size(), 1u);
}

TEST(Faults, SoundsHeldAfterTheEngineIsGoneDoNothing) {
    TempDir dir;
    std::shared_ptr<OutputSound> sound;
    std::shared_ptr<Playback> playing;
    {
        Rig rig(dir, 24, {});
        sound = rig.host.soundOutput().createSound();
        playing = sound->play();
    }
    // The Rig died with the scope above. play() must still return a usable Playback, because the
    // next lines dereference it.
    auto later = sound->play();
    later->onComplete("c", [] {});
    later->stop();
    playing->stop();
    EXPECT_FALSE(later->playing());
    EXPECT_FALSE(playing->playing());
}

}  // namespace
}  // namespace lp::test
