// The mixer's output, float for float, against the plain sum: every voice
// added from zero in the order it came, times the gains, clipped to [-1, 1]
// with std::clamp. Runs across ring wraps, starts inside a buffer, a ring
// that starts late, a voice started before the mix reached it, a feed that
// drains, more voices than the one-pass loops take, and the values where a
// clip is easy to get wrong (NaN, -0, infinities).

#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/audio/mix_segment.h"

namespace lp::test {
namespace {

using audio::Frame;

// The same float bit for bit; any NaN for a NaN (which of two NaNs a sum
// keeps is the compiler's choice of operand order, in the reference too).
bool sameBits(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

float reference(const std::vector<float>& voices, float gain) {
    float sum = 0.0f;
    for (float v : voices) sum += v;
    return std::clamp(sum * gain, -1.0f, 1.0f);
}

TEST(MixSegment, IsTheClampedSumBitForBit) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> values = {0.0f, -0.0f, 0.25f, -0.5f,  1.0f,    -1.0f,     1.5f,       -3.0f,
                                       inf,  -inf,  nan,   1e-40f, -1e-40f, 0.999999f, -1.0000001f};
    const std::pair<float, float> gains[] = {{1, 1}, {0.5f, 0.25f}, {0, 1}, {1, 0}};
    for (std::size_t k = 0; k <= 4; ++k) {
        // Every value in every voice's place: voice v reads values shifted by v.
        const std::size_t n = values.size();  // odd, so the last frame is the loop's tail
        std::vector<std::vector<Frame>> voices(k, std::vector<Frame>(n));
        for (std::size_t v = 0; v < k; ++v)
            for (std::size_t i = 0; i < n; ++i) voices[v][i] = Frame{values[(i + v) % n], values[(i + 2 * v + 1) % n]};
        std::vector<const Frame*> src;
        for (auto& v : voices) src.push_back(v.data());
        for (auto [gl, gr] : gains) {
            std::vector<Frame> out(n, Frame{7, 7});
            audio::mixSegment(out.data(), n, src.data(), k, gl, gr);
            for (std::size_t i = 0; i < n; ++i) {
                std::vector<float> l, r;
                for (std::size_t v = 0; v < k; ++v) {
                    l.push_back(voices[v][i].l);
                    r.push_back(voices[v][i].r);
                }
                SCOPED_TRACE("voices " + std::to_string(k) + ", frame " + std::to_string(i));
                EXPECT_TRUE(sameBits(out[i].l, reference(l, gl))) << out[i].l << " against " << reference(l, gl);
                EXPECT_TRUE(sameBits(out[i].r, reference(r, gr))) << out[i].r << " against " << reference(r, gr);
            }
        }
    }
}

// A frame's value that depends on its voice, channel and file frame; sums of
// three exceed 1 now and then, so the clip is met too.
float sample(int voice, int channel, std::int64_t frame) {
    auto h = static_cast<std::uint32_t>(frame * 2654435761u + static_cast<std::uint32_t>(voice * 97 + channel * 13));
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return (static_cast<float>(h % 2001) - 1000.0f) / 1000.0f * 0.7f;
}

struct TrackVoice {
    std::unique_ptr<audio::Voice> voice;
    int id;
    std::int64_t origin, length, pushed = 0;
    void topUp() {
        while (pushed < length && voice->ring.freeSpace() > 0) {
            std::int64_t f = origin + pushed;
            Frame fr{sample(id, 0, f), sample(id, 1, f)};
            voice->ring.push(fr);
            ++pushed;
        }
    }
    // What it sounds at mix position p.
    bool at(std::int64_t p, Frame& fr) const {
        if (p < voice->startSample) return false;
        std::int64_t f = voice->startFrame + (p - voice->startSample);
        if (f < origin || f >= origin + length) return false;
        fr = Frame{sample(id, 0, f), sample(id, 1, f)};
        return true;
    }
};

TEST(Mixer, RendersThePlainSumOfItsVoicesInTheirOrder) {
    audio::Mixer mixer;
    // Rings of 1024 frames, refilled before every buffer: most buffers read
    // across a ring's wrap.
    auto track = [](int id, std::int64_t startSample, std::int64_t startFrame, std::int64_t origin,
                    std::int64_t length) {
        TrackVoice t{std::make_unique<audio::Voice>(audio::Voice::Kind::Track, 1024), id, origin, length};
        t.voice->startSample = startSample;
        t.voice->startFrame = startFrame;
        t.voice->origin.store(origin);
        return t;
    };
    std::vector<TrackVoice> tracks;
    tracks.push_back(track(1, -200, 0, 0, 5000));     // started before the mix: its first 200 frames are late
    tracks.push_back(track(2, 100, 0, 0, 1500));      // starts inside the first buffer, ends inside a later one
    tracks.push_back(track(3, 0, 2900, 3000, 4000));  // its ring starts 100 frames after its start
    tracks.push_back(track(4, 2000, 50, 50, 800));    // a fourth voice for a while
    audio::Voice feed(audio::Voice::Kind::Feed, 1024);
    for (int i = 0; i < 700; ++i) feed.ring.push(Frame{sample(9, 0, i), sample(9, 1, i)});
    feed.endAfter.store(700);
    feed.written = 700;

    for (auto& t : tracks) ASSERT_TRUE(mixer.send(audio::Command{audio::Command::Type::Add, t.voice.get()}));
    ASSERT_TRUE(mixer.send(audio::Command{audio::Command::Type::Add, &feed}));
    const float gl = 0.8f, gr = 0.6f;
    ASSERT_TRUE(mixer.send(audio::Command{audio::Command::Type::Gain, nullptr, gl, gr}));

    bool drained = false;
    const std::size_t buffers[] = {512, 333, 1024, 1, 700, 1000, 129, 1024, 1024};  // none past a ring
    std::int64_t p0 = 0;
    for (std::size_t n : buffers) {
        for (auto& t : tracks) t.topUp();
        std::vector<Frame> out(n);
        mixer.render(out.data(), n);
        for (std::size_t i = 0; i < n; ++i) {
            std::int64_t p = p0 + static_cast<std::int64_t>(i);
            std::vector<float> l, r;
            Frame fr;
            for (auto& t : tracks)
                if (t.at(p, fr)) {
                    l.push_back(fr.l);
                    r.push_back(fr.r);
                }
            if (p < 700) {
                l.push_back(sample(9, 0, p));
                r.push_back(sample(9, 1, p));
            }
            SCOPED_TRACE("mix frame " + std::to_string(p));
            ASSERT_TRUE(sameBits(out[i].l, reference(l, gl))) << out[i].l << " against " << reference(l, gl);
            ASSERT_TRUE(sameBits(out[i].r, reference(r, gr))) << out[i].r << " against " << reference(r, gr);
        }
        p0 += static_cast<std::int64_t>(n);
        audio::Notice note;
        while (mixer.receive(note))
            drained = drained || (note.type == audio::Notice::Type::Drained && note.voice == &feed);
    }
    EXPECT_EQ(mixer.position(), p0);
    EXPECT_TRUE(drained) << "the feed's last frame played, and no notice came";
}

}  // namespace
}  // namespace lp::test
