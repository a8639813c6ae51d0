#include "platform/audio/mixer.h"

#include <algorithm>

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

    std::fill(out, out + frames, Frame{});
    std::int64_t at = position_.load(std::memory_order_relaxed);
    for (std::size_t i = 0; i < active_.size();) {
        Voice& v = *active_[i];
        if (v.kind == Voice::Kind::Track) {
            mixTrack(v, out, frames, at);
        } else if (mixFeed(v, out, frames)) {
            notices_.push(Notice{Notice::Type::Drained, &v});
            active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    for (std::size_t i = 0; i < frames; ++i) {
        out[i].l = std::clamp(out[i].l * gainL_, -1.0f, 1.0f);
        out[i].r = std::clamp(out[i].r * gainR_, -1.0f, 1.0f);
    }
    position_.store(at + static_cast<std::int64_t>(frames), std::memory_order_release);
}

namespace {
void addRun(Frame* out, const Frame* run, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) {
        out[k].l += run[k].l;
        out[k].r += run[k].r;
    }
}
}  // namespace

void Mixer::mixTrack(Voice& v, Frame* out, std::size_t frames, std::int64_t at) {
    const auto n = static_cast<std::int64_t>(frames);
    std::int64_t first = std::max<std::int64_t>(0, v.startSample - at);  // a start inside this buffer
    if (first >= n) return;
    std::int64_t need = v.startFrame + (at + first - v.startSample);  // the file frame due at `first`
    auto avail = static_cast<std::int64_t>(v.ring.available());
    if (!v.originKnown) {
        if (avail == 0) return;                             // the decoder has not begun: silence, the position runs on
        v.next = v.origin.load(std::memory_order_relaxed);  // published by the ring's push
        v.originKnown = true;
    }
    if (v.next < need) {  // frames whose time has passed (late data, a late start): drop them
        auto dropped =
            static_cast<std::int64_t>(v.ring.discard(static_cast<std::size_t>(std::min(need - v.next, avail))));
        v.next += dropped;
        avail -= dropped;
        if (v.next < need) return;
    }
    std::int64_t i = first + std::min(v.next - need, n - first);  // the ring starts later: silence until then
    auto take = static_cast<std::size_t>(std::min(avail, n - i));
    Frame* dst = out + i;
    v.ring.consume(take, [&](const Frame* run, std::size_t count) {
        addRun(dst, run, count);
        dst += count;
    });
    v.next += static_cast<std::int64_t>(take);
}

bool Mixer::mixFeed(Voice& v, Frame* out, std::size_t frames) {
    Frame* dst = out;
    std::size_t took = v.ring.consume(frames, [&](const Frame* run, std::size_t count) {
        addRun(dst, run, count);
        dst += count;
    });
    v.next += static_cast<std::int64_t>(took);
    std::int64_t end = v.endAfter.load(std::memory_order_acquire);
    if (end < 0 || v.next < end) return false;
    // Every frame written before the end was marked has played.
    return v.ring.available() == 0;
}

}  // namespace lp::audio
