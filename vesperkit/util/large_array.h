#pragma once
// An array of plain values in large blocks whose reserved room can be written before it counts as
// part of the array: a reader that knows an upper bound of what it will write reserves it once,
// writes through data() and then says how much it wrote. Room never written is never touched, so
// the system backs only the part in use.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

#include "platform/large_blocks.h"

namespace vesperkit::util {

template <class T>
class LargeArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    LargeArray() = default;
    LargeArray(const LargeArray& other) { *this = other; }
    LargeArray(LargeArray&& other) noexcept { swap(other); }
    LargeArray& operator=(const LargeArray& other) {
        if (this != &other) {
            LargeArray copy;
            copy.reserve(other.size_);
            if (other.size_ != 0) std::memcpy(copy.data_, other.data_, other.size_ * sizeof(T));
            copy.size_ = other.size_;
            swap(copy);
        }
        return *this;
    }
    LargeArray& operator=(LargeArray&& other) noexcept {
        LargeArray moved(std::move(other));
        swap(moved);
        return *this;
    }
    ~LargeArray() { platform::LargeBlockAllocator<T>().deallocate(data_, capacity_); }

    // Throws std::bad_alloc; the array is unchanged then.
    void reserve(size_t capacity) {
        if (capacity <= capacity_) return;
        T* const grown = platform::LargeBlockAllocator<T>().allocate(capacity);
        if (size_ != 0) std::memcpy(grown, data_, size_ * sizeof(T));
        platform::LargeBlockAllocator<T>().deallocate(data_, capacity_);
        data_ = grown;
        capacity_ = capacity;
    }
    void push_back(T value) {
        if (size_ == capacity_) reserve(std::max<size_t>(16, capacity_ * 2));
        data_[size_++] = value;
    }
    void append(const T* values, size_t count) {
        if (count > capacity_ - size_) reserve(std::max(size_ + count, capacity_ * 2));
        if (count != 0) std::memcpy(data_ + size_, values, count * sizeof(T));
        size_ += count;
    }
    // The first `size` values of the reserved room are the array: written through data(), or
    // left from before when the array shrinks.
    void set_size(size_t size) { size_ = std::min(size, capacity_); }

    T* data() { return data_; }
    const T* data() const { return data_; }
    size_t size() const { return size_; }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }
    T& back() { return data_[size_ - 1]; }

private:
    void swap(LargeArray& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

    T* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

}  // namespace vesperkit::util
