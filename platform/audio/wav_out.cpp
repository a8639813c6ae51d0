#include "platform/audio/wav_out.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace lp::audio {

bool WavOut::open(const AudioOut& out, std::string& error) {
    // A regular file already there is unlinked first: the new one then
    // starts empty, without freeing the old blocks in a truncation and
    // without the flush on close that the file system does for a file
    // truncated and written again. Anything else (a device, a link) is
    // opened as it is.
    struct stat st {};
    if (lstat(out.path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(out.path.c_str());
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | (out.asFloat ? SF_FORMAT_FLOAT : SF_FORMAT_PCM_16);
    file_ = sf_open(out.path.c_str(), SFM_WRITE, &info);
    if (!file_) error = "cannot write --audio-out " + out.path + ": " + sf_strerror(nullptr);
    asFloat_ = out.asFloat;
    return file_ != nullptr;
}

void WavOut::write(const Frame* frames, std::size_t n) {
    if (!file_) return;
    const auto* samples = reinterpret_cast<const float*>(frames);
    if (asFloat_) {
        sf_writef_float(file_, samples, static_cast<sf_count_t>(n));
        return;
    }
    // Scaled by 32768, as libsndfile reads 16-bit samples back, so that
    // a 16-bit source comes out sample for sample.
    // Rounded half away from zero in plain arithmetic, which the compiler
    // turns into vector code (lrint is a library call per sample).
    pcm_.resize(2 * n);
    for (std::size_t i = 0; i < 2 * n; ++i) {
        float v = std::clamp(samples[i] * 32768.0f, -32768.0f, 32767.0f);
        pcm_[i] = static_cast<short>(v + (v >= 0 ? 0.5f : -0.5f));
    }
    sf_writef_short(file_, pcm_.data(), static_cast<sf_count_t>(n));
}

WavOut::~WavOut() {
    if (file_) sf_close(file_);
}

}  // namespace lp::audio
