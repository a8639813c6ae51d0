#include "platform/audio/mix_segment.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace lp::audio {

namespace {

float clip(float x) { return std::clamp(x, -1.0f, 1.0f); }

#if defined(__SSE__)
// Two frames at a time. std::clamp(v, lo, hi) is min(max(v, lo), hi) with
// max(v, lo) = v < lo ? lo : v and min(t, hi) = hi < t ? hi : t: exactly
// maxps(lo, v) and minps(hi, t), which return their second operand on NaN
// and on equal values, as those do. The compiler does not find them itself.
struct Gain {
    explicit Gain(float l, float r) : g(_mm_setr_ps(l, r, l, r)) {}
    __m128 g, lo = _mm_set1_ps(-1.0f), hi = _mm_set1_ps(1.0f);
    __m128 apply(__m128 sum) const { return _mm_min_ps(hi, _mm_max_ps(lo, _mm_mul_ps(sum, g))); }
};
__m128 load(const Frame* f) { return _mm_loadu_ps(&f->l); }
void store(Frame* f, __m128 v) { _mm_storeu_ps(&f->l, v); }
#endif

void one(Frame* __restrict out, std::size_t n, const Frame* __restrict a, float gl, float gr) {
    std::size_t i = 0;
#if defined(__SSE__)
    const Gain g(gl, gr);
    const __m128 zero = _mm_setzero_ps();
    for (; i + 2 <= n; i += 2) store(out + i, g.apply(_mm_add_ps(zero, load(a + i))));
#endif
    for (; i < n; ++i) out[i] = Frame{clip((0.0f + a[i].l) * gl), clip((0.0f + a[i].r) * gr)};
}

void two(Frame* __restrict out, std::size_t n, const Frame* __restrict a, const Frame* __restrict b, float gl,
         float gr) {
    std::size_t i = 0;
#if defined(__SSE__)
    const Gain g(gl, gr);
    const __m128 zero = _mm_setzero_ps();
    for (; i + 2 <= n; i += 2) store(out + i, g.apply(_mm_add_ps(_mm_add_ps(zero, load(a + i)), load(b + i))));
#endif
    for (; i < n; ++i) out[i] = Frame{clip((0.0f + a[i].l + b[i].l) * gl), clip((0.0f + a[i].r + b[i].r) * gr)};
}

// Three voices or more, rare: summed in out, then the gains.
void many(Frame* __restrict out, std::size_t n, const Frame* const* src, std::size_t k, float gl, float gr) {
    for (std::size_t i = 0; i < n; ++i) out[i] = Frame{0.0f + src[0][i].l, 0.0f + src[0][i].r};
    for (std::size_t v = 1; v < k; ++v) {
        const Frame* __restrict a = src[v];
        for (std::size_t i = 0; i < n; ++i) {
            out[i].l += a[i].l;
            out[i].r += a[i].r;
        }
    }
    for (std::size_t i = 0; i < n; ++i) out[i] = Frame{clip(out[i].l * gl), clip(out[i].r * gr)};
}

}  // namespace

void mixSegment(Frame* out, std::size_t n, const Frame* const* src, std::size_t k, float gainL, float gainR) {
    switch (k) {
        case 0: {
            const Frame silence{clip(0.0f * gainL), clip(0.0f * gainR)};
            if (!std::signbit(silence.l) && silence.l == 0 && !std::signbit(silence.r) && silence.r == 0)
                std::memset(static_cast<void*>(out), 0, n * sizeof(Frame));  // +0.0f is all zero bits
            else
                std::fill(out, out + n, silence);
            return;
        }
        case 1:
            one(out, n, src[0], gainL, gainR);
            return;
        case 2:
            two(out, n, src[0], src[1], gainL, gainR);
            return;
        default:
            many(out, n, src, k, gainL, gainR);
    }
}

}  // namespace lp::audio
