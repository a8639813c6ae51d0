/*
 * Wraps a libsndfile handle as a stream of stereo frames. pos_ mirrors the decoder's place and is
 * what read checks for the end, so seek and read both keep it up to date. A failure stores its
 * text in error_ and moves pos_ to the end, after which reads return 0 until a seek succeeds.
 */
#include "platform/audio/sound_file.h"

#include <sndfile.h>

#include <algorithm>

namespace lp::audio {

std::unique_ptr<SoundFile> SoundFile::open(const std::string& path, std::string& error) {
    // libsndfile wants the format field zeroed before a file is opened for reading.
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) {
        // There is no handle to ask after a failed open; a null one gives the library's last open
        // error.
        error = sf_strerror(nullptr);
        return nullptr;
    }
    if (info.channels < 1 || info.frames < 0) {
        sf_close(f);
        error = "no audio channels";
        return nullptr;
    }
    std::unique_ptr<SoundFile> s(new SoundFile);
    s->file_ = f;
    s->frames_ = info.frames;
    s->channels_ = info.channels;
    s->rate_ = info.samplerate;
    s->path_ = path;
    return s;
}

SoundFile::~SoundFile() {
    if (file_) sf_close(static_cast<SNDFILE*>(file_));
}

bool SoundFile::seek(std::int64_t frame) {
    frame = std::clamp<std::int64_t>(frame, 0, frames_);
    // Reading straight on costs no decoder seek.
    if (frame == pos_) return true;
    if (frame >= frames_) {
        pos_ = frames_;  // nothing left to read; no need to ask the decoder
        return true;
    }
    if (sf_seek(static_cast<SNDFILE*>(file_), frame, SEEK_SET) < 0) {
        error_ = "cannot seek in " + path_ + ": " + sf_strerror(static_cast<SNDFILE*>(file_));
        pos_ = frames_;
        return false;
    }
    pos_ = frame;
    return true;
}

std::size_t SoundFile::read(Frame* out, std::size_t n) {
    if (pos_ >= frames_ || n == 0) return 0;
    // With 10000 frames in the file and pos_ at 8192, a request for 4096 becomes 1808.
    n = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(n), frames_ - pos_));
    auto* f = static_cast<SNDFILE*>(file_);
    sf_count_t got = 0;
    if (channels_ == 2) {
        // Frame is two packed floats: read straight into it.
        static_assert(sizeof(Frame) == 2 * sizeof(float));
        got = sf_readf_float(f, reinterpret_cast<float*>(out), static_cast<sf_count_t>(n));
    } else {
        // libsndfile writes channels_ interleaved floats per frame, which would overrun or
        // misalign out unless there are two.
        scratch_.resize(n * static_cast<std::size_t>(channels_));
        got = sf_readf_float(f, scratch_.data(), static_cast<sf_count_t>(n));
        const float* s = scratch_.data();
        for (sf_count_t i = 0; i < got; ++i, s += channels_) {
            out[i].l = s[0];
            out[i].r = channels_ == 1 ? s[0] : s[1];
        }
    }
    if (got <= 0) {
        // Nothing read without an error is an early end of data, so error_ stays as it was.
        if (sf_error(f) != SF_ERR_NO_ERROR) error_ = "cannot decode " + path_ + ": " + sf_strerror(f);
        pos_ = frames_;
        return 0;
    }
    pos_ += got;
    return static_cast<std::size_t>(got);
}

}  // namespace lp::audio
