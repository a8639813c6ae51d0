// Rubber Band's real-time stretcher behind the Stretcher calls. Its input
// starts with the silence it asks for and its delay is cut from the output,
// so the first frame out is the first frame in.

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/audio/track_stretch_engines.h"

namespace lp::audio {

namespace {

using RubberBand::RubberBandStretcher;

class RubberBandWrapper final : public Stretcher {
public:
    RubberBandWrapper(double speed, int channels, StretchEngine engine) : channels_(channels == 1 ? 1 : 2) {
        // The formants are kept, and the channels stretched together so
        // that a stereo image does not wander.
        RubberBandStretcher::Options options =
            RubberBandStretcher::OptionProcessRealTime | RubberBandStretcher::OptionFormantPreserved;
        if (engine == StretchEngine::Faster)
            options |= RubberBandStretcher::OptionEngineFaster;
        else
            options |= RubberBandStretcher::OptionEngineFiner;
        if (engine == StretchEngine::FinerShort) options |= RubberBandStretcher::OptionWindowShort;
        if (channels_ == 2) options |= RubberBandStretcher::OptionChannelsTogether;
        rb_ = std::make_unique<RubberBandStretcher>(static_cast<std::size_t>(kRate),
                                                    static_cast<std::size_t>(channels_), options, 1.0 / speed, 1.0);
        rb_->setMaxProcessSize(kStretchBlock);
        for (auto& p : planes_) p.assign(kStretchBlock, 0.0f);
        for (std::size_t pad = rb_->getPreferredStartPad(); pad > 0;) {
            std::size_t k = std::min(pad, kStretchBlock);
            process(k);
            pad -= k;
        }
        toSkip_ = rb_->getStartDelay();
    }

    std::size_t wanted() const override { return std::clamp<std::size_t>(rb_->getSamplesRequired(), 1, kStretchBlock); }

    void put(const Frame* in, std::size_t n) override {
        for (std::size_t i = 0; i < n; ++i) planes_[0][i] = in[i].l, planes_[1][i] = in[i].r;
        process(n);
    }

    std::size_t take(Frame* out, std::size_t n) override {
        std::size_t done = 0;
        while (done < n) {
            const int avail = rb_->available();
            if (avail <= 0) break;
            const std::size_t k =
                std::min({static_cast<std::size_t>(avail), kStretchBlock, toSkip_ > 0 ? toSkip_ : n - done});
            float* planes[2] = {planes_[0].data(), planes_[1].data()};
            rb_->retrieve(planes, k);
            if (toSkip_ > 0) {
                toSkip_ -= k;
                continue;
            }
            const float* right = planes_[channels_ - 1].data();
            for (std::size_t i = 0; i < k; ++i) out[done + i] = Frame{planes_[0][i], right[i]};
            done += k;
        }
        return done;
    }

private:
    void process(std::size_t n) {
        const float* planes[2] = {planes_[0].data(), planes_[1].data()};
        rb_->process(planes, n, false);
    }

    std::unique_ptr<RubberBandStretcher> rb_;
    int channels_;
    std::size_t toSkip_ = 0;  // the stretcher's delay, still to be cut
    std::vector<float> planes_[2];
};

}  // namespace

std::unique_ptr<Stretcher> makeRubberBand(double speed, int channels, StretchEngine engine) {
    return std::make_unique<RubberBandWrapper>(speed, channels, engine);
}

}  // namespace lp::audio
