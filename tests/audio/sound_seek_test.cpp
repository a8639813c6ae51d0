// Seeking a sound file: wherever the reader is sent (back into the frames
// it has just read, further back, ahead, where it stands), what it reads
// next is the file's own frames from there, sample for sample, for a mono
// file (doubled) and a stereo one.

#include <gtest/gtest.h>

#include "platform/audio/sound_file.h"
#include "tests/audio/audio_rig.h"

namespace lp::test {
namespace {

constexpr int kFlac16 = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
constexpr std::int64_t kSecond = 44100;

struct Seek {
    const char* what;
    std::int64_t to;  // after reading the first 2 s
};

TEST(SoundSeek, ReadsTheFilesOwnFramesWhereverItIsSent) {
    const Seek seeks[] = {
        {"where it stands", 2 * kSecond},
        {"back by 0.74 s, a ring's read-ahead", 2 * kSecond - 32634},
        {"back by 1 s", kSecond},
        {"back by 1.8 s", kSecond / 5},
        {"to the start", 0},
        {"ahead by 1 s", 3 * kSecond},
        {"to the last frames", 4 * kSecond - 100},
    };
    for (int channels : {1, 2}) {
        TempDir dir;
        writeSound(dir.file("t.flac"), kFlac16, channels, noise(static_cast<std::size_t>(channels * 4 * kSecond), 9));
        const std::vector<float> intact = readStereo(dir.file("t.flac"));
        for (const Seek& s : seeks) {
            SCOPED_TRACE(std::to_string(channels) + " channels, " + s.what);
            std::string error;
            auto file = audio::SoundFile::open(dir.file("t.flac"), error);
            ASSERT_TRUE(file) << error;
            std::vector<audio::Frame> chunk(4096);
            for (std::int64_t read = 0; read < 2 * kSecond;)
                read += static_cast<std::int64_t>(
                    file->read(chunk.data(), std::min(chunk.size(), static_cast<std::size_t>(2 * kSecond - read))));
            ASSERT_TRUE(file->seek(s.to));
            // Half a second on (a second of samples, two a frame), in uneven
            // reads, across where the decoder stood.
            const std::size_t samples = 44100;
            std::vector<float> got;
            for (std::size_t n = 1000; got.size() < samples;) {
                std::size_t k = file->read(chunk.data(), std::min(n, (samples - got.size()) / 2));
                if (k == 0) break;
                for (std::size_t i = 0; i < k; ++i) got.insert(got.end(), {chunk[i].l, chunk[i].r});
                n = n == 1000 ? 3333 : 1000;
            }
            std::size_t want = std::min(samples, intact.size() - static_cast<std::size_t>(2 * s.to));
            ASSERT_EQ(got.size(), want);
            for (std::size_t i = 0; i < want; ++i)
                ASSERT_EQ(got[i], intact[static_cast<std::size_t>(2 * s.to) + i]) << "sample " << i / 2;
        }
    }
}

}  // namespace
}  // namespace lp::test
