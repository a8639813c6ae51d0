// The microphone on the virtual device, fed from a file: whole blocks in
// the order they were taken, none dropped; gain, silence level and rate;
// the permission as the headless script sets it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "platform/audio/headless_audio.h"
#include "tests/audio/audio_rig.h"

namespace lp::test {
namespace {

struct MicRig {
    explicit MicRig(const std::vector<float>& input) {
        writeSound(dir.file("in.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, input);
        AudioSettings s;
        s.micIn = dir.file("in.wav");
        rig = std::make_unique<Rig>(dir, 24, std::vector<Rig::Track>{}, std::move(s));
    }
    Microphone& mic() { return rig->host.microphone(); }
    void listen() {
        mic().onSampleData("rec", [this](const SampleBytes& b) {
            std::vector<float> block;
            for (std::size_t i = 0; i < b.samples(); ++i) block.push_back(b.sample(i));
            blocks.push_back(std::move(block));
        });
    }
    std::vector<float> joined() const {
        std::vector<float> all;
        for (auto& b : blocks) all.insert(all.end(), b.begin(), b.end());
        return all;
    }
    TempDir dir;
    std::unique_ptr<Rig> rig;
    std::vector<std::vector<float>> blocks;
};

TEST(Mic, BlocksArriveWholeInOrderAndNoneIsDropped) {
    auto input = noise(3 * 44100, 21);
    MicRig m(input);
    m.mic().setSilenceLevel(0);
    m.mic().setGain(50);
    m.mic().setRate(44);
    m.rig->ticks(3);
    m.listen();  // capture starts here, at the file's start
    m.rig->settle();
    m.rig->ticks(40);

    std::int64_t taken = m.rig->frameAt(43) - m.rig->frameAt(3);
    ASSERT_EQ(static_cast<std::int64_t>(m.blocks.size()), taken / kMicBlockSamples);
    for (auto& b : m.blocks) ASSERT_EQ(b.size(), static_cast<std::size_t>(kMicBlockSamples));
    auto all = m.joined();
    EXPECT_TRUE(std::equal(all.begin(), all.end(), input.begin()));

    m.mic().offSampleData("rec");
    std::size_t before = m.blocks.size();
    m.rig->ticks(20);
    EXPECT_EQ(m.blocks.size(), before);

    // A new capture takes the file from its start again.
    m.blocks.clear();
    m.listen();
    m.rig->ticks(5);
    ASSERT_FALSE(m.blocks.empty());
    EXPECT_TRUE(std::equal(m.blocks[0].begin(), m.blocks[0].end(), input.begin()));
}

struct SettingCase {
    double gain, silence;
    int rate;
    float factor;  // what each taken sample is multiplied by (before the limit)
    int step;      // input samples per microphone sample
};

class MicSettings : public ::testing::TestWithParam<SettingCase> {};

void PrintTo(const SettingCase& c, std::ostream* os) {
    *os << "gain " << c.gain << ", silence level " << c.silence << ", rate " << c.rate;
}

TEST_P(MicSettings, ShapeTheSamples) {
    const SettingCase& c = GetParam();
    auto input = noise(2 * 44100, 4);  // peaks near 0.5
    MicRig m(input);
    m.mic().setGain(c.gain);
    m.mic().setSilenceLevel(c.silence);
    m.mic().setRate(c.rate);
    m.listen();
    m.rig->ticks(30);
    auto all = m.joined();
    ASSERT_GE(all.size(), static_cast<std::size_t>(kMicBlockSamples));
    for (std::size_t i = 0; i < all.size(); ++i) {
        float want = std::clamp(input[i * static_cast<std::size_t>(c.step)] * c.factor, -1.0f, 1.0f);
        ASSERT_FLOAT_EQ(all[i], want) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MicSettings,
                         ::testing::Values(SettingCase{50, 0, 44, 1, 1},     // unity
                                           SettingCase{100, 0, 44, 2, 1},    // doubled, limited
                                           SettingCase{25, 0, 44, 0.5f, 1},  // halved
                                           SettingCase{0, 0, 44, 0, 1},      // muted
                                           SettingCase{50, 60, 44, 0, 1},    // every block below the level
                                           SettingCase{50, 40, 44, 1, 1},    // every block above it
                                           SettingCase{50, 0, 22, 1, 2}));   // 22,050 a second

// Refused or not yet answered, the permission keeps every sample from the
// handlers; once granted, the capture goes on from that moment.
TEST(Mic, WithoutThePermissionNoBlockArrives) {
    for (MicPermission p : {MicPermission::Denied, MicPermission::Undetermined}) {
        MicRig m(noise(3 * 44100, 5));
        m.rig->engine->setMicPermission(p);
        m.listen();
        m.rig->settle();
        m.rig->ticks(30);
        EXPECT_TRUE(m.blocks.empty());
        m.rig->engine->setMicPermission(MicPermission::Granted);
        m.rig->ticks(10);
        EXPECT_FALSE(m.blocks.empty());
    }
}

TEST(Mic, PermissionIsWhatTheScriptSetsAndRequestsReachTheHost) {
    TempDir dir;
    Rig rig(dir, 24, {});
    int requests = 0;
    rig.engine->onMicPermissionRequest([&] { ++requests; });
    HeadlessHooks hooks;
    addAudioHooks(hooks, *rig.engine, *rig.stage);
    Microphone& mic = rig.host.microphone();

    EXPECT_EQ(mic.permission(), MicPermission::Granted);
    std::string error;
    ASSERT_TRUE(hooks.micPermission("denied", error));
    EXPECT_EQ(mic.permission(), MicPermission::Denied);
    mic.requestPermission();
    mic.requestPermission();
    EXPECT_EQ(requests, 2);
    ASSERT_TRUE(hooks.micPermission("undetermined", error));
    EXPECT_EQ(mic.permission(), MicPermission::Undetermined);
    EXPECT_FALSE(hooks.micPermission("maybe", error));
    EXPECT_NE(error.find("granted, denied or undetermined"), std::string::npos);
    EXPECT_EQ(mic.permission(), MicPermission::Undetermined);
}

}  // namespace
}  // namespace lp::test
