// Prints the melody tracker's pitch of a sound file's first channel: one
// line a frame, the frame's centre in seconds and the frequency in Hz (0:
// not voiced).

#include <sndfile.h>

#include <cstdio>
#include <vector>

#include "melody/pitch.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pitch-dump FILE\n");
        return 2;
    }
    SF_INFO info{};
    SNDFILE* f = sf_open(argv[1], SFM_READ, &info);
    if (!f) {
        std::fprintf(stderr, "pitch-dump: %s: %s\n", argv[1], sf_strerror(nullptr));
        return 1;
    }
    std::vector<float> all(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(f, all.data(), info.frames);
    sf_close(f);
    std::vector<float> mono;
    for (std::size_t i = 0; i < all.size(); i += static_cast<std::size_t>(info.channels)) mono.push_back(all[i]);
    const std::vector<double> track = melody::pitchTrack(mono, info.samplerate);
    for (std::size_t k = 0; k < track.size(); ++k)
        std::printf("%.4f %.2f\n", static_cast<double>(k) * melody::kHop + melody::kWindow / 2, track[k]);
    return 0;
}
