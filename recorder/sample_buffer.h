#pragma once
// A growable byte buffer of 32-bit float samples with a position, as the
// recorder keeps its capture and its recording. Lengths and positions count
// bytes; the buffer only ever holds whole samples, in the machine's order.
// Growth never passes the capacity limit, so a bounded capture never holds
// more memory than its bound.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace lp::recorder {

class SampleBuffer {
public:
    explicit SampleBuffer(std::size_t limit = SIZE_MAX) : limit_(limit - limit % sizeof(float)) {}
    SampleBuffer(SampleBuffer&&) noexcept = default;
    SampleBuffer& operator=(SampleBuffer&&) noexcept = default;

    std::size_t length() const { return length_; }
    std::size_t capacity() const { return capacity_; }
    std::size_t limit() const { return limit_; }
    std::size_t position() const { return position_; }
    void setPosition(std::size_t at) { position_ = at < length_ ? at - at % sizeof(float) : length_; }
    // Bytes from the position to the end.
    std::size_t bytesAvailable() const { return length_ - position_; }
    const std::byte* data() const { return data_.get(); }

    // Appends whole samples from `bytes` (a multiple of 4 is taken) up to the
    // limit; returns the bytes taken.
    std::size_t append(const std::byte* bytes, std::size_t n) {
        n -= n % sizeof(float);
        if (n > limit_ - length_) n = limit_ - length_;
        if (n == 0) return 0;
        reserve(length_ + n);
        std::memcpy(data_.get() + length_, bytes, n);
        length_ += n;
        return n;
    }
    // The sample at the position; the position moves past it. Needs
    // bytesAvailable() >= 4.
    float readFloat() {
        float v;
        std::memcpy(&v, data_.get() + position_, sizeof v);
        position_ += sizeof v;
        return v;
    }
    // Length and position to zero; the memory is kept.
    void clear() { length_ = position_ = 0; }
    // Length and position to zero, and the memory given back.
    void release() {
        clear();
        data_.reset();
        capacity_ = 0;
    }

private:
    // Makes room for `need` bytes: doubling, but never past the limit.
    void reserve(std::size_t need) {
        if (need <= capacity_) return;
        std::size_t grown = capacity_ < limit_ / 2 ? capacity_ * 2 : limit_;
        std::size_t cap = grown > need ? grown : need;
        if (cap < 4096) cap = need > 4096 ? need : 4096;
        if (cap > limit_) cap = limit_;
        std::unique_ptr<std::byte[]> bigger(new std::byte[cap]);
        if (length_) std::memcpy(bigger.get(), data_.get(), length_);
        data_ = std::move(bigger);
        capacity_ = cap;
    }

    std::unique_ptr<std::byte[]> data_;
    std::size_t length_ = 0, capacity_ = 0, position_ = 0;
    std::size_t limit_;
};

}  // namespace lp::recorder
