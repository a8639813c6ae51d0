#pragma once
// A lock-free ring between exactly one producer thread and one consumer
// thread. No locks, no allocation after construction, so the audio callback
// may use it. The capacity is rounded up to a power of two.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>

namespace lp::audio {

template <class T>
class SpscRing {
public:
    explicit SpscRing(std::size_t minCapacity) {
        std::size_t cap = 1;
        while (cap < minCapacity) cap <<= 1;
        buf_ = std::make_unique<T[]>(cap);
        mask_ = cap - 1;
    }
    SpscRing(const SpscRing&) = delete;
    SpscRing& operator=(const SpscRing&) = delete;

    std::size_t capacity() const { return mask_ + 1; }

    // Producer side.
    std::size_t freeSpace() const {
        return capacity() - (head_.load(std::memory_order_relaxed) - tail_.load(std::memory_order_acquire));
    }
    std::size_t push(const T* src, std::size_t n) {
        std::size_t head = head_.load(std::memory_order_relaxed);
        std::size_t tail = tail_.load(std::memory_order_acquire);
        n = std::min(n, capacity() - (head - tail));
        std::size_t at = head & mask_;
        std::size_t first = std::min(n, capacity() - at);
        std::copy(src, src + first, &buf_[at]);
        std::copy(src + first, src + n, &buf_[0]);
        head_.store(head + n, std::memory_order_release);
        return n;
    }
    bool push(const T& v) { return push(&v, 1) == 1; }
    // The free items that follow one another from the head (at most n), for
    // the producer to write in place; commit then hands over the first
    // `written` of them. Nothing else may push in between.
    T* writeSpan(std::size_t& n) {
        std::size_t head = head_.load(std::memory_order_relaxed);
        std::size_t at = head & mask_;
        n = std::min({n, freeSpace(), capacity() - at});
        return &buf_[at];
    }
    void commit(std::size_t written) {
        head_.store(head_.load(std::memory_order_relaxed) + written, std::memory_order_release);
    }

    // Consumer side.
    std::size_t available() const {
        return head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_relaxed);
    }
    std::size_t pop(T* dst, std::size_t n) {
        return consume(n, [&](const T* run, std::size_t count) { dst = std::copy(run, run + count, dst); });
    }
    bool pop(T& v) { return pop(&v, 1) == 1; }
    std::size_t discard(std::size_t n) {
        std::size_t tail = tail_.load(std::memory_order_relaxed);
        n = std::min(n, head_.load(std::memory_order_acquire) - tail);
        tail_.store(tail + n, std::memory_order_release);
        return n;
    }
    // Calls fn(const T* run, count) over up to n waiting items, in at most
    // two contiguous runs, and leaves them waiting: the runs stay valid until
    // the consumer discards them. Returns the count.
    template <class Fn>
    std::size_t peek(std::size_t n, Fn&& fn) const {
        std::size_t tail = tail_.load(std::memory_order_relaxed);
        n = std::min(n, head_.load(std::memory_order_acquire) - tail);
        std::size_t at = tail & mask_;
        std::size_t first = std::min(n, capacity() - at);
        if (first) fn(static_cast<const T*>(&buf_[at]), first);
        if (n > first) fn(static_cast<const T*>(&buf_[0]), n - first);
        return n;
    }
    // peek, then consumes the items.
    template <class Fn>
    std::size_t consume(std::size_t n, Fn&& fn) {
        n = peek(n, std::forward<Fn>(fn));
        tail_.store(tail_.load(std::memory_order_relaxed) + n, std::memory_order_release);
        return n;
    }

private:
    std::unique_ptr<T[]> buf_;
    std::size_t mask_ = 0;
    alignas(64) std::atomic<std::size_t> head_{0};  // written by the producer
    alignas(64) std::atomic<std::size_t> tail_{0};  // written by the consumer
};

}  // namespace lp::audio
