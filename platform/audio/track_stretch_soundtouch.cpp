// SoundTouch's WSOLA behind the Stretcher calls: the sound cut into pieces
// that each play at the real speed, laid end to end (where they match best,
// with a short cross-fade) at the slower speed.

#include <SoundTouch.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/audio/track_stretch_engines.h"

namespace lp::audio {

namespace {

// Near SoundTouch's own settings for speech: pieces of 40 ms, their joins
// sought within 15 ms, cross-faded over 12 ms (its speech setting has 8;
// the longer fade kept the course voices' pitch a little better on three
// of four tracks, at a quarter more CPU, docs/performance.md). Its
// defaults (pieces of about 80 ms at 70 %, made for music) keep a voice's
// pitch less well and move the sound further from its place.
constexpr int kSequenceMs = 40;
constexpr int kSeekWindowMs = 15;
constexpr int kOverlapMs = 12;

class SoundTouchStretcher final : public Stretcher {
public:
    SoundTouchStretcher(double speed, int channels) : channels_(channels == 1 ? 1u : 2u) {
        st_.setSampleRate(static_cast<unsigned>(kRate));
        st_.setChannels(channels_);
        st_.setTempo(speed);
        st_.setSetting(SETTING_USE_QUICKSEEK, 0);
        st_.setSetting(SETTING_SEQUENCE_MS, kSequenceMs);
        st_.setSetting(SETTING_SEEKWINDOW_MS, kSeekWindowMs);
        st_.setSetting(SETTING_OVERLAP_MS, kOverlapMs);
        buffer_.assign(kStretchBlock * channels_, 0.0f);
        // A piece starts on its place and plays at the real speed, so its
        // middle comes (1 - speed) / 2 of a piece early: silence of that
        // length in front puts each piece's middle on its place, and a
        // sentence's sound neither runs ahead into the one before nor lags.
        auto lead = static_cast<std::size_t>(std::lround(kSequenceMs * (kRate / 1000.0) * (1 - speed) / 2));
        while (lead > 0) {
            const std::size_t k = std::min(lead, kStretchBlock);
            st_.putSamples(buffer_.data(), static_cast<unsigned>(k));
            lead -= k;
        }
    }

    std::size_t wanted() const override { return kStretchBlock; }

    void put(const Frame* in, std::size_t n) override {
        float* b = buffer_.data();
        if (channels_ == 1)
            for (std::size_t i = 0; i < n; ++i) b[i] = in[i].l;
        else
            for (std::size_t i = 0; i < n; ++i) b[2 * i] = in[i].l, b[2 * i + 1] = in[i].r;
        st_.putSamples(b, static_cast<unsigned>(n));
    }

    std::size_t take(Frame* out, std::size_t n) override {
        n = std::min(n, kStretchBlock);
        const float* b = buffer_.data();
        const std::size_t got = st_.receiveSamples(buffer_.data(), static_cast<unsigned>(n));
        if (channels_ == 1)
            for (std::size_t i = 0; i < got; ++i) out[i] = Frame{b[i], b[i]};
        else
            for (std::size_t i = 0; i < got; ++i) out[i] = Frame{b[2 * i], b[2 * i + 1]};
        return got;
    }

private:
    unsigned channels_;
    soundtouch::SoundTouch st_;
    std::vector<float> buffer_;  // interleaved, kStretchBlock frames
};

}  // namespace

std::unique_ptr<Stretcher> makeSoundTouch(double speed, int channels) {
    return std::make_unique<SoundTouchStretcher>(speed, channels);
}

}  // namespace lp::audio
