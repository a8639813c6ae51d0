#pragma once
// The mix of the virtual device as a WAV file, written as it is made.

#include <sndfile.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/audio/audio_engine.h"
#include "platform/audio/mixer.h"

namespace lp::audio {

class WavOut {
public:
    bool open(const AudioOut& out, std::string& error);
    void write(const Frame* frames, std::size_t n);
    WavOut() = default;
    WavOut(const WavOut&) = delete;
    WavOut& operator=(const WavOut&) = delete;
    ~WavOut();

private:
    SNDFILE* file_ = nullptr;
    bool asFloat_ = false;
    std::vector<short> pcm_;
};

}  // namespace lp::audio
