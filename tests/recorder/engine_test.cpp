// The recorder through the audio engine's virtual device: speech from a WAV
// file as the microphone is recorded and played back, and the output holds
// the captured samples on both channels, in order, with nothing dropped; a
// fast microphone meets the ten-minute bound.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>

#include "app/sections.h"
#include "platform/audio/audio_engine.h"
#include "recorder/recorder_table.h"
#include "tests/audio/audio_rig.h"
#include "tests/bundled_pack.h"
#include "tests/lesson/course_player.h"
#include "tests/recorder/fake_audio.h"

namespace lp::test {
namespace {

namespace p = recorder::paths;

// Mono speech: a stretch of the first lesson track.
std::vector<float> speech(double seconds) {
    const PackDef& pack = bundledPack();
    SF_INFO info{};
    SNDFILE* f = sf_open((pack.dir + "/" + pack.sounds.at("mysound").file).c_str(), SFM_READ, &info);
    EXPECT_NE(f, nullptr);
    if (!f) return {};
    sf_seek(f, info.samplerate, SEEK_SET);  // past the opening silence
    const auto n = static_cast<sf_count_t>(seconds * info.samplerate);
    std::vector<float> raw(static_cast<std::size_t>(n * info.channels));
    sf_readf_float(f, raw.data(), n);
    sf_close(f);
    std::vector<float> mono;
    for (std::size_t i = 0; i < raw.size(); i += static_cast<std::size_t>(info.channels)) mono.push_back(raw[i]);
    return mono;
}

// The bundled course through the engine's virtual device, with a sound file
// as the microphone; the mix's left channel is kept from `keep` on.
struct MicRig {
    explicit MicRig(const std::string& micFile, double speed = 1) {
        AudioSettings s;
        s.micIn = micFile;
        s.tap = [this](const float* f, std::size_t n) {
            if (keep)
                for (std::size_t i = 0; i < n; ++i) left.push_back(f[2 * i]);
        };
        s.report = [](const std::string& line) { ADD_FAILURE() << line; };
        std::string error;
        engine = AudioEngine::create(bundledPack(), std::move(s), error);
        EXPECT_TRUE(engine) << error;
        if (!engine) return;
        engine->attachTo(host);
        stage = std::make_unique<Stage>(bundledPack(), host);
        installSections(*stage);
        stage->setPlayingSpeed(speed);
        stage->start();
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            stage->tick();
            engine->afterTick(*stage);
        }
    }
    void click(const char* path) {
        stage->click(stage->at(path));
        engine->sync(*stage);
    }
    int completions() const {
        return static_cast<int>(std::count(host.events.begin(), host.events.end(), "log SOUND_COMPLETE"));
    }
    // Opens the recorder and records `ticks` ticks of the microphone.
    void record(int ticks) {
        this->ticks(210);  // the main screen
        click(p::record);
        this->ticks(20);
        ASSERT_EQ(stage->at(p::recordd).currentFrame(), recorder::kOpenFrame);
        click(p::recBtn);
        this->ticks(ticks);
        click(p::recBtn);
        this->ticks(2);
    }
    // The mix from the first sound on.
    std::vector<float> fromFirstSound() const {
        auto first = std::find_if(left.begin(), left.end(), [](float v) { return v != 0; });
        return {first, left.end()};
    }

    RecordingHost host;
    std::unique_ptr<AudioEngine> engine;
    std::unique_ptr<Stage> stage;
    std::vector<float> left;
    bool keep = false;
};

// The samples the microphone takes over `ticks` ticks at the playing speed:
// the capture runs at the real rate, whatever the speed.
std::size_t samplesOver(int ticks, double speed) { return static_cast<std::size_t>(framesAtTick(ticks, 24 * speed)); }

// Never zero: a sample of silence in the recording shows as such.
std::vector<float> signalWithoutZeros(std::size_t n) {
    std::vector<float> v = noise(n, 7);
    for (float& s : v) s = 0.3f + 0.2f * s;
    return v;
}

// At every playing speed: the recorder takes and gives back sound at the
// real rate, never stretched, every sample up to the stop kept.
class RecorderAtSpeed : public ::testing::TestWithParam<double> {};

TEST_P(RecorderAtSpeed, SpeechFromTheMicrophonePlaysBackSampleForSampleOnBothChannels) {
    const double speed = GetParam();
    TempDir dir;
    const std::vector<float> voice = speech(5);
    ASSERT_GT(*std::max_element(voice.begin(), voice.end()), 0.05f) << "not speech";
    writeSound(dir.file("voice.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, voice);

    std::vector<float> mix;
    bool keep = false;
    AudioSettings s;
    s.micIn = dir.file("voice.wav");
    s.tap = [&](const float* f, std::size_t n) {
        if (keep) mix.insert(mix.end(), f, f + 2 * n);
    };
    s.report = [](const std::string& line) { ADD_FAILURE() << line; };
    RecordingHost host;
    std::string error;
    auto engine = AudioEngine::create(bundledPack(), std::move(s), error);
    ASSERT_TRUE(engine) << error;
    engine->attachTo(host);
    Stage stage(bundledPack(), host);
    installSections(stage);
    stage.setPlayingSpeed(speed);
    stage.start();
    auto ticks = [&](int n) {
        for (int i = 0; i < n; ++i) {
            stage.tick();
            engine->afterTick(stage);
        }
    };
    auto click = [&](const char* path) {
        stage.click(stage.at(path));
        engine->sync(stage);
    };
    ticks(210);  // the main screen
    click(p::record);
    ticks(20);
    ASSERT_EQ(stage.at(p::recordd).currentFrame(), recorder::kOpenFrame);
    click(p::recBtn);
    ticks(72);  // three seconds of timeline: 3 / speed seconds of capture
    click(p::recBtn);
    ticks(2);
    keep = true;
    click(p::playBtn);
    ticks(100);
    ASSERT_EQ(std::count(host.events.begin(), host.events.end(), "log SOUND_COMPLETE"), 1);

    // The capture took 72 ticks' worth of the file from its start, the last
    // short block too; the playback is exactly that, then silence.
    const std::size_t taken = samplesOver(72, speed);
    const std::size_t frames = mix.size() / 2;
    std::size_t start = 0;
    while (start < frames && mix[2 * start] == 0 && mix[2 * start + 1] == 0) ++start;
    ASSERT_LT(start + taken, frames);
    std::size_t same = 0;
    for (std::size_t i = 0; i < taken; ++i)
        if (mix[2 * (start + i)] == voice[i] && mix[2 * (start + i) + 1] == voice[i]) ++same;
    EXPECT_EQ(same, taken);
    for (std::size_t i = start + taken; i < frames; ++i) ASSERT_EQ(mix[2 * i], 0.0f) << "sound after the recording";
}

INSTANTIATE_TEST_SUITE_P(Speeds, RecorderAtSpeed, ::testing::Values(1.0, 0.7));

// A capture that outlasts the microphone's file: the file, then silence, for
// as long as the capture ran.
TEST(RecorderEndToEnd, ACaptureLongerThanTheMicrophoneFileRecordsTheFileThenSilence) {
    TempDir dir;
    const std::vector<float> file = signalWithoutZeros(22050);  // half a second
    writeSound(dir.file("short.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, file);
    MicRig rig(dir.file("short.wav"));
    ASSERT_TRUE(rig.engine);
    rig.record(72);  // three seconds
    rig.keep = true;
    rig.click(p::playBtn);
    std::size_t heardAtEnd = 0;
    for (int i = 0; i < 100 && rig.completions() == 0; ++i) {
        rig.ticks(1);
        heardAtEnd = rig.fromFirstSound().size();
    }
    ASSERT_EQ(rig.completions(), 1);
    const std::vector<float> heard = rig.fromFirstSound();
    const std::size_t taken = samplesOver(72, 1);
    ASSERT_GE(heard.size(), taken);
    EXPECT_TRUE(std::equal(file.begin(), file.end(), heard.begin())) << "the file, sample for sample";
    EXPECT_EQ(std::count(heard.begin() + static_cast<std::ptrdiff_t>(file.size()), heard.end(), 0.0f),
              static_cast<std::ptrdiff_t>(heard.size() - file.size()))
        << "then silence";
    // The playback lasts the whole capture: it ends within a tick after it.
    EXPECT_GE(heardAtEnd, taken);
    EXPECT_LT(heardAtEnd, taken + samplesOver(2, 1));
}

// Playback stopped and started again goes on from the sample after the last
// one heard: the two stretches heard join into the recording, with nothing
// skipped and nothing twice.
TEST(RecorderEndToEnd, PlaybackStoppedAndPlayedAgainGoesOnFromTheSampleLastHeard) {
    TempDir dir;
    const std::vector<float> voice = signalWithoutZeros(44100 * 4);
    writeSound(dir.file("voice.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, voice);
    MicRig rig(dir.file("voice.wav"));
    ASSERT_TRUE(rig.engine);
    rig.record(72);
    rig.keep = true;
    rig.click(p::playBtn);
    rig.ticks(20);
    rig.click(p::playBtn);  // stop
    rig.ticks(10);
    rig.click(p::playBtn);  // and again
    rig.ticks(100);
    ASSERT_EQ(rig.completions(), 1);

    std::vector<float> first, second;
    const std::vector<float> mix = rig.fromFirstSound();
    auto gap = std::find(mix.begin(), mix.end(), 0.0f);
    first.assign(mix.begin(), gap);
    auto resume = std::find_if(gap, mix.end(), [](float v) { return v != 0; });
    ASSERT_GT(resume - gap, static_cast<std::ptrdiff_t>(samplesOver(9, 1))) << "a stretch of silence between";
    second.assign(resume, std::find(resume, mix.end(), 0.0f));
    ASSERT_GT(first.size(), samplesOver(19, 1));
    std::vector<float> joined = first;
    joined.insert(joined.end(), second.begin(), second.end());
    ASSERT_EQ(joined.size(), samplesOver(72, 1));
    EXPECT_TRUE(std::equal(joined.begin(), joined.end(), voice.begin()));
}

// The sound card stops taking sound halfway through playing a recording:
// one line, the engine goes on silent, and the recording is still whole:
// played again, the mix holds every captured sample, in order.
TEST(RecorderEndToEnd, ARecordingSurvivesTheCardLostWhileItPlays) {
    double now = 0;
    AudioSettings s = handDriven(now);
    std::vector<float> mix;
    s.tap = [&](const float* f, std::size_t n) { mix.insert(mix.end(), f, f + 2 * n); };
    std::vector<std::string> reports;
    s.report = [&](const std::string& line) { reports.push_back(line); };
    RecordingHost host;
    std::string error;
    auto engine = AudioEngine::create(bundledPack(), std::move(s), error);
    ASSERT_TRUE(engine) << error;
    engine->attachTo(host);
    FakeMic mic;  // the card and the microphone are separate devices
    host.attachAudio(&host.soundOutput(), &mic);
    Stage stage(bundledPack(), host);
    installSections(stage);
    stage.start();
    bool cardPlays = true;
    std::vector<float> card;
    auto ticks = [&](int n) {
        for (int i = 0; i < n; ++i) {
            now += 1.0 / 24;
            if (cardPlays) {
                card.assign(2 * 1838, 0.0f);
                engine->deviceCallback(card.data(), 1838);
            }
            engine->serviceDecoder();
            stage.tick();
            engine->afterTick(stage);
        }
    };
    auto click = [&](const char* path) {
        stage.click(stage.at(path));
        engine->sync(stage);
    };
    ticks(210);
    click(p::record);
    ticks(20);
    ASSERT_EQ(stage.at(p::recordd).currentFrame(), recorder::kOpenFrame);
    click(p::recBtn);
    const std::size_t blocks = 40;  // about two seconds
    std::vector<float> b(kMicBlockSamples);
    for (std::size_t k = 0; k < blocks; ++k) {
        for (std::size_t i = 0; i < b.size(); ++i)
            b[i] = static_cast<float>((k * b.size() + i) % 9973) / 9973.0f - 0.5f;
        mic.deliver(b);
        ticks(1);
    }
    click(p::recBtn);
    ticks(2);
    click(p::playBtn);
    ticks(12);  // half a second heard, then the card goes quiet
    cardPlays = false;
    ticks(48);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("the audio device stopped taking sound"), std::string::npos) << reports[0];
    EXPECT_TRUE(engine->silent());
    ticks(48);  // the first playback ends on the monotonic clock
    ASSERT_TRUE(stage.at(p::playBtn).visible());

    mix.clear();
    click(p::playBtn);
    ticks(72);
    const std::size_t frames = mix.size() / 2, taken = blocks * b.size();
    std::size_t start = 0;
    while (start < frames && mix[2 * start] == 0 && mix[2 * start + 1] == 0) ++start;
    ASSERT_LE(start + taken, frames) << "the playback after the loss is cut short";
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < taken; ++i) {
        float want = static_cast<float>(i % 9973) / 9973.0f - 0.5f;
        if (mix[2 * (start + i)] != want || mix[2 * (start + i) + 1] != want) ++wrong;
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(reports.size(), 1u);
}

// A microphone that delivers a minute of capture at a time meets the bound:
// the capture ends as a click would end it, keeping every sample before the
// bound and none after; the buffer never holds more than the bound.
TEST(RecorderBound, TenMinutesOfCaptureEndTheCaptureWithNothingLostBeforeIt) {
    FakeOutput out;
    FakeMic mic;
    CoursePlayer cp;
    cp.host.attachAudio(&out, &mic);
    cp.toMainScreen();
    cp.click(p::record);
    ASSERT_GE(cp.tickUntil([&] { return cp.at(p::recordd).currentFrame() == recorder::kOpenFrame; }, 40), 0);
    cp.click(p::recBtn);
    const std::size_t bound = recorder::kMaxCaptureBytes / sizeof(float);
    const std::size_t block = 60 * 44100 + 7;  // not a divisor of the bound
    std::vector<float> b(block);
    std::size_t sent = 0;
    while (mic.capturing() && sent < 2 * bound) {
        for (std::size_t i = 0; i < block; ++i) b[i] = static_cast<float>((sent + i) % 1000003);
        mic.deliver(b);
        sent += block;
    }
    EXPECT_FALSE(mic.capturing());
    EXPECT_GE(sent, bound);
    EXPECT_LT(sent, bound + block);
    EXPECT_TRUE(cp.at(p::playBtn).visible());
    EXPECT_EQ(cp.at(p::recLab).currentFrame(), recorder::kIdleFrame);
    cp.click(p::playBtn);
    std::size_t played = 0, wrong = 0;
    auto pb = out.last();
    while (pb->playing()) {
        for (auto [l, r] : out.request(*pb)) {
            if (l != r || l != static_cast<float>(played % 1000003)) ++wrong;
            ++played;
        }
    }
    EXPECT_EQ(played, bound);
    EXPECT_EQ(wrong, 0u);
}

}  // namespace
}  // namespace lp::test
