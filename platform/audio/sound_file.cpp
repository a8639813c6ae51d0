#include "platform/audio/sound_file.h"

#include <sndfile.h>

#include <algorithm>
#include <utility>

#include "platform/audio/flac_reader.h"

namespace lp::audio {

namespace {

// The steps in which damage is searched past: a FLAC block is commonly 4,096
// frames, so the search ends on the block after the damage.
constexpr std::int64_t kProbeFrames = 4096;
// The frames kept for a seek back: more than a track voice's ring holds
// ahead of what it has played (0.74 s).
constexpr std::int64_t kRecentFrames = 65536;

SNDFILE* handle(void* f) { return static_cast<SNDFILE*>(f); }

}  // namespace

std::unique_ptr<SoundFile> SoundFile::open(const std::string& path, std::string& error) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) {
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
    if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC) s->flac_ = FlacReader::open(path);
    s->recent_.resize(
        static_cast<std::size_t>(std::min<std::int64_t>(kRecentFrames, std::max<std::int64_t>(info.frames, 1))));
    return s;
}

SoundFile::~SoundFile() {
    if (file_) sf_close(handle(file_));
}

std::vector<SoundDamage> SoundFile::takeDamage() { return std::exchange(damage_, {}); }

bool SoundFile::seek(std::int64_t frame) {
    frame = std::clamp<std::int64_t>(frame, 0, frames_);
    if (silentUntil_ == 0 && frame <= filePos_ && frame >= filePos_ - kept_) {
        pos_ = frame;  // read again from the kept frames, then on from the decoder
        return true;
    }
    if (frame == pos_ && pos_ >= silentUntil_) return true;
    silentUntil_ = 0;
    kept_ = 0;
    if (frame >= frames_) {
        pos_ = frames_;  // nothing left to read; no need to ask the decoder
        return true;
    }
    pos_ = filePos_ = frame;
    if (flac_ && flac_->seek(frame)) return true;
    flac_.reset();
    if (file_ && sf_seek(handle(file_), frame, SEEK_SET) == frame) return true;
    // The decoder stops at damage and keeps refusing: a fresh one may land
    // on the frame, or else past the damage around it.
    if (reopenAt(frame)) return true;
    if (!file_) {
        pos_ = frames_;
        return false;
    }
    silentUntil_ = nextGood(frame);
    damage_.push_back({frame, silentUntil_});
    return true;
}

std::int64_t SoundFile::readFile(Frame* out, std::size_t n) {
    if (!file_) return 0;
    auto* f = handle(file_);
    if (flac_) {
        if (std::int64_t got = flac_->read(out, n); got >= 0) return got;
        // Something libFLAC would not decode in its place: libsndfile reads
        // from here on, and meets the damage as with any file.
        flac_.reset();
        if (sf_seek(f, pos_, SEEK_SET) != pos_) return 0;
    }
    sf_count_t got = 0;
    if (channels_ == 2) {
        // Frame is two packed floats: read straight into it.
        static_assert(sizeof(Frame) == 2 * sizeof(float));
        got = sf_readf_float(f, reinterpret_cast<float*>(out), static_cast<sf_count_t>(n));
    } else {
        scratch_.resize(n * static_cast<std::size_t>(channels_));
        got = sf_readf_float(f, scratch_.data(), static_cast<sf_count_t>(n));
        const float* s = scratch_.data();
        for (sf_count_t i = 0; i < got; ++i, s += channels_) {
            out[i].l = s[0];
            out[i].r = channels_ == 1 ? s[0] : s[1];
        }
    }
    return got;
}

void SoundFile::keep(const Frame* in, std::int64_t n) {
    const auto cap = static_cast<std::int64_t>(recent_.size());
    if (n >= cap) {
        in += n - cap;
        filePos_ += n - cap;
        n = cap;
    }
    for (std::int64_t done = 0; done < n;) {
        std::int64_t at = (filePos_ + done) % cap, k = std::min(n - done, cap - at);
        std::copy(in + done, in + done + k, recent_.begin() + at);
        done += k;
    }
    filePos_ += n;
    kept_ = std::min(cap, kept_ + n);
}

std::size_t SoundFile::read(Frame* out, std::size_t n) {
    if (pos_ >= frames_ || n == 0) return 0;
    n = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(n), frames_ - pos_));
    if (pos_ < filePos_) {
        // Kept frames, read again.
        const auto cap = static_cast<std::int64_t>(recent_.size());
        std::int64_t at = pos_ % cap, k = std::min({static_cast<std::int64_t>(n), filePos_ - pos_, cap - at});
        std::copy(recent_.begin() + at, recent_.begin() + at + k, out);
        pos_ += k;
        return static_cast<std::size_t>(k);
    }
    if (pos_ < silentUntil_) {
        n = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(n), silentUntil_ - pos_));
        std::fill(out, out + n, Frame{});
        pos_ += static_cast<std::int64_t>(n);
        filePos_ = pos_;
        kept_ = 0;
        return n;
    }
    std::int64_t got = readFile(out, n);
    if (got > 0) {
        pos_ += got;
        keep(out, got);
        return static_cast<std::size_t>(got);
    }
    // Short of the frames the header promises: damage, or a file cut short.
    if (!file_) {
        pos_ = frames_;
        return 0;
    }
    std::int64_t at = pos_;
    kept_ = 0;
    silentUntil_ = nextGood(at);
    damage_.push_back({at, silentUntil_});
    if (!file_) {
        pos_ = frames_;
        return 0;
    }
    return read(out, n);
}

// Opens the file afresh standing on `frame`; false when that frame cannot
// be sought to. The file stays closed only when it no longer opens.
bool SoundFile::reopenAt(std::int64_t frame) {
    flac_.reset();
    if (file_) sf_close(handle(file_));
    SF_INFO info{};
    file_ = sf_open(path_.c_str(), SFM_READ, &info);
    if (!file_) {
        error_ = "cannot open " + path_ + " again: " + sf_strerror(nullptr);
        return false;
    }
    return sf_seek(handle(file_), frame, SEEK_SET) == frame;
}

bool SoundFile::decodesAt(std::int64_t frame) {
    if (!reopenAt(frame)) return false;
    probe_.resize(static_cast<std::size_t>(kProbeFrames));
    std::int64_t want = std::min(kProbeFrames, frames_ - frame);
    return readFile(probe_.data(), static_cast<std::size_t>(want)) == want;
}

// The first frame after `from` where a block decodes, the file left open
// on it; frames_ when none does. Steps that double from one block find the
// end of the damage in a few dozen tries however long it runs; halving the
// last step then finds it to the block. (A good stretch shorter than a
// step, between two damaged ones, may be passed over.)
std::int64_t SoundFile::nextGood(std::int64_t from) {
    std::int64_t bad = from, good = frames_;
    for (std::int64_t step = kProbeFrames;; step *= 2) {
        std::int64_t at = std::min(from + step, frames_ - 1);
        if (at <= bad) break;
        if (decodesAt(at)) {
            good = at;
            break;
        }
        if (!file_) return frames_;
        bad = at;
    }
    if (good == frames_) return frames_;
    while (good - bad > kProbeFrames) {
        std::int64_t mid = bad + (good - bad) / 2;
        if (decodesAt(mid))
            good = mid;
        else if (!file_)
            return frames_;
        else
            bad = mid;
    }
    if (!reopenAt(good)) return file_ ? nextGood(good) : frames_;
    return good;
}

}  // namespace lp::audio
