// A sound file damaged in the middle: the reader skips to the first block
// that decodes after the damage, reads silence in between so that what
// follows keeps its time, and the player says so in one line.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/audio/sound_file.h"
#include "tests/audio/audio_rig.h"

namespace lp::test {
namespace {

constexpr int kFlac16 = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Zeroes the bytes from `from` to `to` (fractions of the file).
std::string zeroed(std::string bytes, double from, double to) {
    auto n = static_cast<double>(bytes.size());
    for (auto i = static_cast<std::size_t>(n * from); i < static_cast<std::size_t>(n * to); ++i) bytes[i] = 0;
    return bytes;
}

// Flips one bit in `share` of the bytes past the header.
std::string flipped(std::string bytes, double share) {
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> where(4096, bytes.size() - 1);
    for (std::size_t k = 0; k < static_cast<std::size_t>(static_cast<double>(bytes.size()) * share); ++k)
        bytes[where(random)] ^= static_cast<char>(1 << (k % 8));
    return bytes;
}

// Frames from `from` to the end that equal the intact file's, as a share.
double intactShare(const std::vector<float>& read, const std::vector<float>& intact, std::size_t from) {
    std::size_t same = 0, frames = intact.size() / 2;
    for (std::size_t i = from; i < frames && 2 * i + 1 < read.size(); ++i)
        same += read[2 * i] == intact[2 * i] && read[2 * i + 1] == intact[2 * i + 1];
    return static_cast<double>(same) / static_cast<double>(frames - from);
}

struct Damaged {
    const char* name;
    std::string (*damage)(const std::string&);
    double intactFrom;  // share of the file past which every frame is heard as it was
};

class DamagedFlac : public testing::TestWithParam<Damaged> {};

// Read to its end, a damaged file gives every frame its header promises,
// says where the damage lies, and past it gives back the file's own frames.
TEST_P(DamagedFlac, ReadsOnPastTheDamage) {
    TempDir dir;
    writeSound(dir.file("good.flac"), kFlac16, 2, noise(2 * 44100 * 4, 5));
    auto intact = readStereo(dir.file("good.flac"));
    writeBytes(dir.file("bad.flac"), GetParam().damage(readBytes(dir.file("good.flac"))));

    std::string error;
    auto file = audio::SoundFile::open(dir.file("bad.flac"), error);
    ASSERT_TRUE(file) << error;
    std::vector<float> read;
    std::vector<audio::Frame> chunk(4096);
    while (std::size_t got = file->read(chunk.data(), chunk.size()))
        for (std::size_t i = 0; i < got; ++i) read.insert(read.end(), {chunk[i].l, chunk[i].r});
    EXPECT_EQ(read.size(), intact.size());
    auto damage = file->takeDamage();
    ASSERT_FALSE(damage.empty());
    EXPECT_LT(damage.front().at, damage.front().resumed);
    if (GetParam().intactFrom < 1) {
        EXPECT_EQ(intactShare(read, intact, static_cast<std::size_t>(GetParam().intactFrom * 4 * 44100)), 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedFlac,
    testing::Values(Damaged{"TenPercentZeroed", [](const std::string& b) { return zeroed(b, 0.3, 0.4); }, 0.45},
                    Damaged{"ThirtyPercentZeroed", [](const std::string& b) { return zeroed(b, 0.2, 0.5); }, 0.55},
                    Damaged{"OnePercentFlipped", [](const std::string& b) { return flipped(b, 0.01); }, 1}),
    [](const testing::TestParamInfo<Damaged>& info) { return std::string(info.param.name); });

// Played as a track, the damaged middle is one line naming the file and the
// time, and the intact end is heard where it belongs.
TEST(DamagedSound, ATrackPlaysOnAfterTheDamageWithOneLine) {
    TempDir dir;
    writeSound(dir.file("good.flac"), kFlac16, 2, noise(2 * 44100 * 4, 9));
    auto intact = readStereo(dir.file("good.flac"));
    writeBytes(dir.file("bad.flac"), zeroed(readBytes(dir.file("good.flac")), 0.3, 0.4));
    Rig rig(dir, 24, {{"bad.flac", 4 * 24}});
    rig.at("t1").playFrom(1);
    rig.settle();
    rig.ticks(4 * 24);
    ASSERT_EQ(rig.reports.size(), 1u);
    const std::string& line = rig.reports[0];
    EXPECT_NE(line.find("bad.flac is damaged at 1."), std::string::npos) << line;
    EXPECT_NE(line.find("; it plays on from 1."), std::string::npos) << line;
    EXPECT_GT(intactShare(rig.mix, intact, static_cast<std::size_t>(0.45 * 4 * 44100)), 0.99);
}

}  // namespace
}  // namespace lp::test
