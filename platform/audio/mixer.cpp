#include "platform/audio/mixer.h"

#include <algorithm>

#include "platform/audio/mix_segment.h"

namespace lp::audio {

// Every command makes at most one notice and at most kMaxVoices voices can
// drain in one buffer, so a notice ring this much larger than the command
// ring never refuses one (render also checks before it sends).
Mixer::Mixer() : commands_(1024), notices_(4096) { active_.reserve(kMaxVoices); }

void Mixer::apply(const Command& c) {
    switch (c.type) {
        case Command::Type::Add:
            if (active_.size() < kMaxVoices)
                active_.push_back(c.voice);
            else
                notices_.push(Notice{Notice::Type::Refused, c.voice});
            break;
        case Command::Type::Remove: {
            // A voice that has drained already had its final notice.
            auto it = std::find(active_.begin(), active_.end(), c.voice);
            if (it == active_.end()) break;
            active_.erase(it);  // keeps the order: sums stay repeatable
            notices_.push(Notice{Notice::Type::Retired, c.voice});
            break;
        }
        case Command::Type::Gain:
            gainL_ = c.left;
            gainR_ = c.right;
            break;
    }
}

void Mixer::render(Frame* out, std::size_t frames) {
    // Commands first, so that a start, stop or volume change takes effect at
    // the first frame of this buffer. Each command may make a notice; leave
    // room for the drain notices below as well.
    Command c;
    while (notices_.freeSpace() > kMaxVoices + 1 && commands_.pop(c)) {
        apply(c);
        if (c.voice) c.voice->inFlight.fetch_sub(1, std::memory_order_release);
    }

    // Where each voice's frames fall in this buffer, read in place from its
    // ring; then one pass mixes them; then the rings let them go.
    std::int64_t at = position_.load(std::memory_order_relaxed);
    runCount_ = 0;
    const std::size_t voices = active_.size();
    for (std::size_t i = 0; i < voices; ++i) {
        Voice& v = *active_[i];
        taken_[i] = v.kind == Voice::Kind::Track ? gatherTrack(v, frames, at) : gatherFeed(v, frames);
    }
    mixRuns(out, frames);
    for (std::size_t k = 0, i = 0; k < voices; ++k) {
        Voice& v = *active_[i];
        v.ring.discard(taken_[k]);
        if (v.kind == Voice::Kind::Feed) {
            // Drained: every frame written before the end was marked has played.
            std::int64_t end = v.endAfter.load(std::memory_order_acquire);
            if (end >= 0 && v.next >= end && v.ring.available() == 0) {
                notices_.push(Notice{Notice::Type::Drained, &v});
                active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
        }
        ++i;
    }
    position_.store(at + static_cast<std::int64_t>(frames), std::memory_order_release);
}

void Mixer::gather(const Frame* run, std::size_t at, std::size_t count) {
    runs_[runCount_++] = Run{run, at, at + count};
}

void Mixer::mixRuns(Frame* out, std::size_t frames) {
    // The buffer is cut wherever a run begins or ends; each piece between
    // two cuts has the same voices all through.
    std::size_t cuts = 0;
    cuts_[cuts++] = 0;
    cuts_[cuts++] = frames;
    for (std::size_t r = 0; r < runCount_; ++r) {
        cuts_[cuts++] = runs_[r].from;
        cuts_[cuts++] = runs_[r].to;
    }
    std::sort(cuts_.begin(), cuts_.begin() + static_cast<std::ptrdiff_t>(cuts));
    cuts = static_cast<std::size_t>(std::unique(cuts_.begin(), cuts_.begin() + static_cast<std::ptrdiff_t>(cuts)) -
                                    cuts_.begin());
    std::array<const Frame*, 2 * kMaxVoices> src;
    for (std::size_t j = 0; j + 1 < cuts; ++j) {
        std::size_t from = cuts_[j], k = 0;
        for (std::size_t r = 0; r < runCount_; ++r)
            if (runs_[r].from <= from && from < runs_[r].to) src[k++] = runs_[r].src + (from - runs_[r].from);
        mixSegment(out + from, cuts_[j + 1] - from, src.data(), k, gainL_, gainR_);
    }
}

// The frames of a track that sound in this buffer; returns how many it takes
// from the ring.
std::size_t Mixer::gatherTrack(Voice& v, std::size_t frames, std::int64_t at) {
    const auto n = static_cast<std::int64_t>(frames);
    std::int64_t first = std::max<std::int64_t>(0, v.startSample - at);  // a start inside this buffer
    if (first >= n) return 0;
    std::int64_t need = v.startFrame + (at + first - v.startSample);  // the file frame due at `first`
    auto avail = static_cast<std::int64_t>(v.ring.available());
    if (!v.originKnown) {
        if (avail == 0) return 0;                           // the decoder has not begun: silence, the position runs on
        v.next = v.origin.load(std::memory_order_relaxed);  // published by the ring's push
        v.originKnown = true;
    }
    if (v.next < need) {  // frames whose time has passed (late data, a late start): drop them
        auto dropped =
            static_cast<std::int64_t>(v.ring.discard(static_cast<std::size_t>(std::min(need - v.next, avail))));
        v.next += dropped;
        avail -= dropped;
        if (v.next < need) return 0;
    }
    std::int64_t i = first + std::min(v.next - need, n - first);  // the ring starts later: silence until then
    auto take = static_cast<std::size_t>(std::min(avail, n - i));
    auto dst = static_cast<std::size_t>(i);
    v.ring.peek(take, [&](const Frame* run, std::size_t count) {
        gather(run, dst, count);
        dst += count;
    });
    v.next += static_cast<std::int64_t>(take);
    return take;
}

std::size_t Mixer::gatherFeed(Voice& v, std::size_t frames) {
    std::size_t dst = 0;
    std::size_t took = v.ring.peek(frames, [&](const Frame* run, std::size_t count) {
        gather(run, dst, count);
        dst += count;
    });
    v.next += static_cast<std::int64_t>(took);
    return took;
}

}  // namespace lp::audio
