/*
 * Keeps the engine's byte block in a vector and sizes it on request. Allocate replaces the
 * contents with a zeroed block of the new size, and Resize keeps the leading bytes and zero-fills
 * any growth. Both give false on a negative size, an injected fault or a failed allocation.
 */
#include "vesperkit/render/memory.h"

#include <climits>
#include <new>

#include "platform/faults.h"

bool CMemory::Allocate(int size) {
    if (size < 0 || platform::should_fail("Vesperkit.CMemory.Allocate")) return false;
    try {
        // The block is built aside and swapped in, so a failed allocation leaves the current bytes
        // untouched.
        std::vector<uint8_t> fresh(static_cast<size_t>(size), 0);
        bytes_.swap(fresh);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CMemory::Resize(int size) {
    if (size < 0 || platform::should_fail("Vesperkit.CMemory.Allocate")) return false;
    try {
        bytes_.resize(static_cast<size_t>(size), 0);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CMemory::assign(std::vector<uint8_t>&& bytes) {
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return false;
    bytes_ = std::move(bytes);
    return true;
}

// Swapping with an empty vector gives up the capacity as well, which clear() would keep.
void CMemory::Free() { std::vector<uint8_t>().swap(bytes_); }
