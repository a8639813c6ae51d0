#pragma once
// A stereo sound file whose every frame spells its own index (left the low
// 16 bits, right the high ones), so that a test can read off which frame of
// the file it hears at any moment of the output.

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace lp::test {

// format: SF_FORMAT_WAV or SF_FORMAT_FLAC (16-bit, the fastest FLAC level).
// Returns false when the file cannot be written.
inline bool writeCountingSound(const std::string& path, std::int64_t frames, int format) {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = format | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    if (format == SF_FORMAT_FLAC) {
        double fastest = 0;
        sf_command(f, SFC_SET_COMPRESSION_LEVEL, &fastest, sizeof fastest);
    }
    std::vector<short> chunk(2 * 65536);
    for (std::int64_t at = 0; at < frames; at += 65536) {
        const std::int64_t n = std::min<std::int64_t>(65536, frames - at);
        for (std::int64_t k = 0; k < n; ++k) {
            const std::int64_t j = at + k;
            chunk[static_cast<std::size_t>(2 * k)] = static_cast<short>((j & 0xFFFF) - 32768);
            chunk[static_cast<std::size_t>(2 * k + 1)] = static_cast<short>((j >> 16) - 32768);
        }
        sf_writef_short(f, chunk.data(), n);
    }
    sf_close(f);
    return true;
}

// The file frame that an output frame (left, right) carries.
inline std::int64_t countedFrame(float l, float r) {
    const auto lo = std::lround(l * 32768.0f) + 32768, hi = std::lround(r * 32768.0f) + 32768;
    return hi * 65536 + lo;
}

}  // namespace lp::test
