#include "platform/audio/track_stretch.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>

namespace lp::audio {

namespace {
constexpr std::size_t kBlock = 1024;  // frames in and out per call
}

using RubberBand::RubberBandStretcher;

TrackStretch::TrackStretch(double speed, int channels, StretchEngine engine) : channels_(channels == 1 ? 1 : 2) {
    // The formants are kept, and the channels stretched together so that a
    // stereo image does not wander.
    RubberBandStretcher::Options options =
        RubberBandStretcher::OptionProcessRealTime | RubberBandStretcher::OptionFormantPreserved;
    if (engine == StretchEngine::Faster)
        options |= RubberBandStretcher::OptionEngineFaster;
    else
        options |= RubberBandStretcher::OptionEngineFiner;
    if (engine == StretchEngine::FinerShort) options |= RubberBandStretcher::OptionWindowShort;
    if (channels_ == 2) options |= RubberBandStretcher::OptionChannelsTogether;
    rb_ = std::make_unique<RubberBandStretcher>(44100, static_cast<std::size_t>(channels_), options, 1.0 / speed, 1.0);
    rb_->setMaxProcessSize(kBlock);
    frames_.resize(kBlock);
    for (auto& p : planes_) p.assign(kBlock, 0.0f);
    float* planes[2] = {planes_[0].data(), planes_[1].data()};
    for (std::size_t pad = rb_->getPreferredStartPad(); pad > 0;) {
        std::size_t k = std::min(pad, kBlock);
        rb_->process(planes, k, false);
        pad -= k;
    }
    toSkip_ = rb_->getStartDelay();
}

TrackStretch::~TrackStretch() = default;

void TrackStretch::feed(SoundFile& file) {
    std::size_t want = std::clamp<std::size_t>(rb_->getSamplesRequired(), 1, kBlock);
    std::size_t got = file.read(frames_.data(), want);
    if (got == 0) {
        // The end: silence pushes the last of the sound through.
        std::fill(planes_[0].begin(), planes_[0].end(), 0.0f);
        std::fill(planes_[1].begin(), planes_[1].end(), 0.0f);
        got = kBlock;
        ended_ = true;
    } else {
        for (std::size_t i = 0; i < got; ++i) {
            planes_[0][i] = frames_[i].l;
            planes_[1][i] = frames_[i].r;
        }
    }
    float* planes[2] = {planes_[0].data(), planes_[1].data()};
    rb_->process(planes, got, ended_);
}

std::size_t TrackStretch::pull(SoundFile& file, Frame* out, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        int avail = rb_->available();
        if (avail < 0) break;  // all of it has come out
        if (avail == 0) {
            if (ended_) break;
            feed(file);
            if (!file.error().empty()) break;
            continue;
        }
        std::size_t k = std::min({static_cast<std::size_t>(avail), kBlock, toSkip_ > 0 ? toSkip_ : n - done});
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

}  // namespace lp::audio
