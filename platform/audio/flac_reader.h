#pragma once
// A FLAC file read straight through libFLAC, each block converted to float
// frames as it is read: the sound file reads a FLAC file through it and
// keeps libsndfile for every other format, and for a FLAC file once this
// meets anything it cannot decode cleanly (the damage is then handled as
// for any file).

#include <FLAC/stream_decoder.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/sound_file.h"

namespace lp::audio {

class FlacReader {
public:
    // Null when libFLAC does not open the file as FLAC.
    static std::unique_ptr<FlacReader> open(const std::string& path);
    ~FlacReader();
    FlacReader(const FlacReader&) = delete;
    FlacReader& operator=(const FlacReader&) = delete;

    // Moves to a frame; false when libFLAC cannot.
    bool seek(std::int64_t frame);
    // Up to n frames as stereo (mono doubled); fewer only at the end. -1 on
    // anything but a clean block in its place: a decoding error, a block out
    // of order, a lost stream. The reader is of no more use then.
    std::int64_t read(Frame* out, std::size_t n);

private:
    FlacReader() = default;
    static FLAC__StreamDecoderWriteStatus onWrite(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                  const FLAC__int32* const buffer[], void* self);
    static void onError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* self);

    FLAC__StreamDecoder* decoder_ = nullptr;
    std::vector<Frame> block_;  // the block being read, when it did not go straight to the reader's out
    std::size_t at_ = 0;        // its next frame
    // Where read wants a whole block written, and how many frames fit.
    Frame* direct_ = nullptr;
    std::size_t directRoom_ = 0, directGot_ = 0;
    std::int64_t next_ = 0;  // the file frame that comes next from the decoder
    bool failed_ = false;
};

}  // namespace lp::audio
