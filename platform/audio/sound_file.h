#pragma once
// Streaming decode of one sound file with libsndfile (a FLAC file with
// libFLAC itself, flac_reader.h, until damage): opened once, seeked to
// a frame, then read a chunk at a time as stereo float frames. A long track
// is never decoded whole: only the chunk being read is in memory. A file
// damaged in the middle plays on: the decoder stops at the damage, so the
// reader opens the file afresh past it, at the first block that decodes,
// and reads silence in between, so that what follows keeps its time.
//
// The frames read last (about 1.5 s) are kept: a seek back into them, as
// the next sentence of a track makes after the ring of the one before has
// read ahead, is served from memory and the decoder reads on where it
// stands, with no seek.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lp::audio {

class FlacReader;

struct Frame {
    float l = 0, r = 0;
};

// Damage met while reading: the frames from `at` up to `resumed` could not
// be decoded and read as silence (`resumed` is frames() when nothing after
// `at` decodes).
struct SoundDamage {
    std::int64_t at = 0, resumed = 0;
};

class SoundFile {
public:
    // Opens path; on failure returns nullptr and says why in error.
    static std::unique_ptr<SoundFile> open(const std::string& path, std::string& error);
    ~SoundFile();
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    std::int64_t frames() const { return frames_; }
    int channels() const { return channels_; }
    int rate() const { return rate_; }

    // Moves to a frame (sample-accurate); past the end reads nothing.
    bool seek(std::int64_t frame);
    // Reads up to n frames as stereo (mono is doubled, channels past the
    // second are dropped). Returns the frames read: 0 at the end, or when
    // the file can no longer be opened (error() then says what failed).
    std::size_t read(Frame* out, std::size_t n);
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }
    // The damage met since the last call, in the order it was met.
    std::vector<SoundDamage> takeDamage();

private:
    SoundFile() = default;
    std::int64_t readFile(Frame* out, std::size_t n);
    std::int64_t nextGood(std::int64_t from);
    bool reopenAt(std::int64_t frame);
    bool decodesAt(std::int64_t frame);
    void keep(const Frame* in, std::int64_t n);
    void* file_ = nullptr;  // SNDFILE*
    // A FLAC file is read through libFLAC alone while it decodes cleanly
    // (libsndfile's layer costs as much again); file_ takes over at damage.
    std::unique_ptr<FlacReader> flac_;
    std::int64_t frames_ = 0;
    std::int64_t pos_ = 0;      // the next frame read() gives
    std::int64_t filePos_ = 0;  // where the decoder stands: pos_, or past it while kept frames are read again
    // Frame f of the file, for the kept ones, is recent_[f % recent_.size()];
    // they are the `kept_` frames before filePos_.
    std::vector<Frame> recent_;
    std::int64_t kept_ = 0;
    int channels_ = 0;
    int rate_ = 0;
    std::int64_t silentUntil_ = 0;  // damage being read as silence, up to here
    std::vector<float> scratch_;
    std::vector<Frame> probe_;
    std::string path_;
    std::string error_;
    std::vector<SoundDamage> damage_;
};

}  // namespace lp::audio
