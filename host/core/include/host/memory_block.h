/*
 * Holds a vector of bytes behind the IMemory interface, with reference counting from RefCounted.
 */
#pragma once
#include <string>
#include <vector>

#include "host/ref_counted.h"
#include "interfaces/memory.h"

namespace host {

class MemoryBlock : public RefCounted<IMemory> {
public:
    explicit MemoryBlock(std::vector<uint8_t> bytes, std::string name = "IMemory")
        : RefCounted(std::move(name)), bytes_(std::move(bytes)) {}
    // The engine never changes a block it loaded; these serve a caller that does.
    bool Allocate(int size) override {
        if (size < 0) return false;
        // Drops the old contents and zero-fills, so Allocate(3) gives three zero bytes.
        bytes_.assign(static_cast<size_t>(size), 0);
        return true;
    }
    bool Resize(int size) override {
        if (size < 0) return false;
        // Keeps the existing bytes, pads with zeros when growing and cuts the tail when shrinking.
        bytes_.resize(static_cast<size_t>(size), 0);
        return true;
    }
    // Swapping with an empty vector also frees the storage, which clear() would keep.
    void Free() override { std::vector<uint8_t>().swap(bytes_); }
    int GetSize() override { return static_cast<int>(bytes_.size()); }
    // An empty block answers null rather than a pointer with no bytes behind it.
    void* GetBuffer() override { return bytes_.empty() ? nullptr : bytes_.data(); }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace host
