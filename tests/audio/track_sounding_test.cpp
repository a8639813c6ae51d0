// The script's `sound` lists the tracks that are heard: a playing clip whose
// file does not open, whose file has ended, or whose damage nothing after
// decodes is silent and not listed; a clip that plays on past a damage in
// its middle is listed again once its sound comes back.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/audio/headless_audio.h"
#include "platform/script/script_runner.h"
#include "tests/audio/audio_rig.h"

namespace lp::test {
namespace {

constexpr int kFlac16 = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;

// Zeroes the bytes of a file from `from` to `to` (fractions of its size).
void zeroPart(const std::string& path, double from, double to) {
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    auto n = static_cast<double>(bytes.size());
    for (auto i = static_cast<std::size_t>(n * from); i < static_cast<std::size_t>(n * to); ++i) bytes[i] = 0;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The script's view of a rig: its ticks, its engine through the headless
// player's hooks, the lines it prints.
struct RigEnv : ScriptEnv {
    explicit RigEnv(Rig& r) : rig(r) { addAudioHooks(hooks, *rig.engine, *rig.stage); }
    void ticks(int n) override { rig.ticks(n); }
    void settle() override { rig.settle(); }
    bool screenshot(const std::string&, std::string&) override { return false; }
    bool setMicPermission(const std::string&, std::string&) override { return false; }
    void out(const std::string& line) override { lines.push_back(line); }
    void lifecycle(bool) override {}
    bool exiting() const override { return false; }
    bool sounding(const Clip& track) const override { return hooks.sounding(track); }
    Rig& rig;
    HeadlessHooks hooks;
    std::vector<std::string> lines;
};

struct Case {
    const char* name;
    void (*prepare)(const TempDir& dir);  // writes t.flac (4 s of noise), or not
    bool inPack;                          // the pack names t.flac as the track's sound
    int seconds;                          // played this long before `sound`
    bool heard;
};

void good(const TempDir& dir) { writeSound(dir.file("t.flac"), kFlac16, 2, noise(2 * 44100 * 4, 3)); }

const Case kCases[] = {
    {"a good track", good, true, 1, true},
    {"a good track past its file's end", good, true, 5, false},
    {"a file that is not there", [](const TempDir&) {}, true, 1, false},
    {"a file that is no sound", [](const TempDir& d) { std::ofstream(d.file("t.flac")) << "not a sound"; }, true, 1,
     false},
    {"a sound the pack lacks", good, false, 1, false},
    {"damaged to its end, before the damage", [](const TempDir& d) { good(d), zeroPart(d.file("t.flac"), 0.5, 1); },
     true, 1, true},
    {"damaged to its end, past the damage", [](const TempDir& d) { good(d), zeroPart(d.file("t.flac"), 0.5, 1); }, true,
     3, false},
    {"damaged in the middle, past the damage", [](const TempDir& d) { good(d), zeroPart(d.file("t.flac"), 0.3, 0.4); },
     true, 3, true},
};

TEST(TrackSounding, SoundListsOnlyTheTracksThatAreHeard) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.prepare(dir);
        Rig rig(dir, 24, {{c.inPack ? "t.flac" : "", 10 * 24}});
        RigEnv env(rig);
        ScriptRunner runner(*rig.stage, env);
        rig.at("t1").playFrom(1);
        rig.settle();
        runner.runLine("tick " + std::to_string(c.seconds * 24), 1);
        runner.runLine("sound", 2);
        ASSERT_FALSE(env.lines.empty());
        const std::string listed =
            R"({"sound":{"sounding":[{"path":"t1","seconds":)" + std::to_string(c.seconds) + R"(.0}],"volume":1.0}})";
        const std::string silent = R"({"sound":{"sounding":[],"volume":1.0}})";
        EXPECT_EQ(env.lines.back(), c.heard ? listed : silent);
        EXPECT_TRUE(rig.at("t1").isPlaying()) << "the clip itself plays on";
    }
}

}  // namespace
}  // namespace lp::test
