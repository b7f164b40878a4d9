#pragma once
// The engine's own byte block: a whole file read from disk, for instance.
#include <cstdint>
#include <vector>

#include "interfaces/memory.h"
#include "vesperkit/base/ref_counted.h"

// The engine's byte blocks add one operation after the block's table: destroy, whatever the count.
class ITarnMemory : public IMemory {
public:
    virtual void Destroy() = 0;
};

class CMemory final : public vesperkit::RefCounted<ITarnMemory> {
public:
    bool Allocate(int size) override;
    bool Resize(int size) override;
    void Free() override;
    int GetSize() override { return static_cast<int>(bytes_.size()); }
    void* GetBuffer() override { return bytes_.empty() ? nullptr : bytes_.data(); }
    void Destroy() override { delete this; }
    // Takes the bytes over whole (a file just read); false when there are more than an int counts.
    bool assign(std::vector<uint8_t>&& bytes);

private:
    ~CMemory() override = default;
    std::vector<uint8_t> bytes_;
};
