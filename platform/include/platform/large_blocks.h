#pragma once
// Blocks of megabytes that are written from one end to the other right after they are made, such
// as the index of a table built while its file is read. Each first touch of fresh memory costs a
// page fault per 4 KiB page, which on some machines is most of the time such a build takes; these
// blocks ask the system for 2 MiB pages where it offers them (one fault each), and are ordinary
// memory elsewhere. Small blocks come from the ordinary heap.
#include <cstddef>
#include <limits>
#include <new>

namespace platform {

// Throws std::bad_alloc like operator new. The block is freed with the size it was asked with.
void* allocate_large_block(size_t bytes);
void free_large_block(void* block, size_t bytes) noexcept;

// For containers of such blocks.
template <class T>
class LargeBlockAllocator {
public:
    using value_type = T;

    LargeBlockAllocator() = default;
    template <class U>
    LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}

    T* allocate(size_t count) {
        if (count > std::numeric_limits<size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(allocate_large_block(count * sizeof(T)));
    }
    void deallocate(T* block, size_t count) noexcept { free_large_block(block, count * sizeof(T)); }

    template <class U>
    bool operator==(const LargeBlockAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace platform
