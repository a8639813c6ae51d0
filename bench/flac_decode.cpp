// libFLAC alone decoding whole files, the samples thrown away: the least any
// FLAC reader can spend on them. bench/run gives it the course's tracks to
// set the whole course's headless run against the sound it plays.
//
//   lp_flac_decode FILE...   prints the frames decoded; status 2 on a file
//                            libFLAC cannot decode

#include <FLAC/stream_decoder.h>

#include <cstdint>
#include <cstdio>

namespace {

std::uint64_t sink = 0;

FLAC__StreamDecoderWriteStatus write(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                     const FLAC__int32* const buffer[], void*) {
    sink += static_cast<std::uint32_t>(buffer[0][frame->header.blocksize - 1]);
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void error(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t frames = 0;
    for (int i = 1; i < argc; ++i) {
        FLAC__StreamDecoder* d = FLAC__stream_decoder_new();
        FLAC__stream_decoder_set_md5_checking(d, false);
        bool ok = FLAC__stream_decoder_init_file(d, argv[i], write, nullptr, error, nullptr) ==
                      FLAC__STREAM_DECODER_INIT_STATUS_OK &&
                  FLAC__stream_decoder_process_until_end_of_stream(d);
        if (ok) frames += FLAC__stream_decoder_get_total_samples(d);
        FLAC__stream_decoder_delete(d);
        if (!ok) {
            std::fprintf(stderr, "lp_flac_decode: libFLAC cannot decode %s\n", argv[i]);
            return 2;
        }
    }
    // The sink keeps the samples from being optimised away.
    std::printf("%llu frames%s\n", static_cast<unsigned long long>(frames), sink == 1 ? " " : "");
    return 0;
}
