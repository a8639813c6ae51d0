/*
 * Decodes a FLAC file block by block into stereo float frames. read asks libFLAC for one block at
 * a time, and libFLAC calls onWrite from inside that request; onWrite puts the frames straight
 * into the caller's buffer when the whole block fits, or else into block_, which read then copies
 * out piece by piece. Both sides share next_, the file frame due next, and failed_, which once set
 * makes later seeks and non-empty reads fail.
 */
#include "platform/audio/flac_reader.h"

#include <algorithm>

#include "platform/audio/sound_file.h"

namespace lp::audio {

std::unique_ptr<FlacReader> FlacReader::open(const std::string& path) {
    std::unique_ptr<FlacReader> r(new FlacReader);
    r->decoder_ = FLAC__stream_decoder_new();
    if (!r->decoder_) return nullptr;
    FLAC__stream_decoder_set_md5_checking(r->decoder_, false);
    // The callbacks get this object's address as self, so it must not move while the decoder
    // lives. On failure the unique_ptr frees the decoder through the destructor.
    if (FLAC__stream_decoder_init_file(r->decoder_, path.c_str(), onWrite, nullptr, onError, r.get()) !=
        FLAC__STREAM_DECODER_INIT_STATUS_OK)
        return nullptr;
    return r;
}

FlacReader::~FlacReader() {
    if (decoder_) FLAC__stream_decoder_delete(decoder_);
}

FLAC__StreamDecoderWriteStatus FlacReader::onWrite(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                   const FLAC__int32* const buffer[], void* self) {
    auto& r = *static_cast<FlacReader*>(self);
    const FLAC__FrameHeader& h = frame->header;
    // A block out of its place (the decoder passed over damage) is the
    // sound file's to handle.
    if (h.number_type != FLAC__FRAME_NUMBER_TYPE_SAMPLE_NUMBER ||
        static_cast<std::int64_t>(h.number.sample_number) != r.next_ || h.bits_per_sample < 1 ||
        h.bits_per_sample > 32) {
        r.failed_ = true;
        return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    }
    // libsndfile's scale: a full-scale sample is 1.0.
    const float scale = 1.0f / static_cast<float>(std::int64_t{1} << (h.bits_per_sample - 1));
    const FLAC__int32* l = buffer[0];
    const FLAC__int32* rt = buffer[h.channels > 1 ? 1 : 0];
    // Straight into the reader's out when read asked for a whole block there.
    Frame* to = r.direct_;
    // With read asking for 5000 frames and blocks of 4096, the first block goes direct; the second
    // finds room for 904, so it lands in block_ and leaves 3192 frames for the next read.
    if (to && h.blocksize <= r.directRoom_) {
        r.directGot_ = h.blocksize;
        r.block_.clear();
    } else {
        r.block_.resize(h.blocksize);
        to = r.block_.data();
    }
    // At 16 bits the scale is 1/32768: -32768 becomes -1.0 and 16384 becomes 0.5.
    for (unsigned i = 0; i < h.blocksize; ++i)
        to[i] = Frame{static_cast<float>(l[i]) * scale, static_cast<float>(rt[i]) * scale};
    r.at_ = 0;
    r.next_ += h.blocksize;
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void FlacReader::onError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* self) {
    static_cast<FlacReader*>(self)->failed_ = true;
}

bool FlacReader::seek(std::int64_t frame) {
    if (failed_) return false;
    block_.clear();
    at_ = 0;
    // The block that holds the frame comes to onWrite cut to start on it.
    next_ = frame;
    // libFLAC delivers the block during this call, so next_ and the emptied block_ must be set
    // before it. direct_ is null here, so the frames wait in block_ for read.
    if (!FLAC__stream_decoder_seek_absolute(decoder_, static_cast<FLAC__uint64>(frame)) || failed_) {
        failed_ = true;
        return false;
    }
    return true;
}

std::int64_t FlacReader::read(Frame* out, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        if (failed_) return -1;
        if (at_ == block_.size()) {
            if (FLAC__stream_decoder_get_state(decoder_) == FLAC__STREAM_DECODER_END_OF_STREAM) break;
            direct_ = out + done;
            directRoom_ = n - done;
            directGot_ = 0;
            // One call may handle only metadata and give no frames; directGot_ then stays 0 and
            // the loop asks again.
            bool ok = FLAC__stream_decoder_process_single(decoder_);
            // The pointer is into the caller's memory, so it must not outlast this call: a later
            // seek would write there.
            direct_ = nullptr;
            if (!ok || failed_) {
                failed_ = true;
                return -1;
            }
            done += directGot_;
            continue;
        }
        std::size_t k = std::min(n - done, block_.size() - at_);
        std::copy(block_.begin() + static_cast<std::ptrdiff_t>(at_),
                  block_.begin() + static_cast<std::ptrdiff_t>(at_ + k), out + done);
        at_ += k;
        done += k;
    }
    return static_cast<std::int64_t>(done);
}

}  // namespace lp::audio
