#pragma once
// A dynamic, write-only vertex buffer in the default pool, refilled whole with a discard lock. The
// capacity outlives a device loss, so the buffer can be made again at the same size after a reset.
#include "interfaces/render_device.h"

class CDXVertexBuffer {
public:
    explicit CDXVertexBuffer(uint32_t fvf = dx::kFvfTransformedTextured);
    ~CDXVertexBuffer() { release(); }
    CDXVertexBuffer(const CDXVertexBuffer&) = delete;
    CDXVertexBuffer& operator=(const CDXVertexBuffer&) = delete;

    // Lets the old buffer go and makes one of count vertices; 0 leaves none and succeeds. A failure
    // is shown and leaves no buffer and a capacity of 0.
    bool create(IDirect3DDevice9* device, int count);
    // The whole buffer for writing, or null (shown) when it cannot be locked.
    dx::TransformedVertex* lock();
    // Shown when it fails; the buffer then goes (its capacity stays).
    bool unlock();
    // Lets the buffer go and forgets its capacity.
    void release();
    // Device loss: the buffer goes, the capacity stays for recreate.
    void release_device_object();
    // After a reset: the buffer again at its former capacity, when it had one.
    bool recreate(IDirect3DDevice9* device);

    IDirect3DVertexBuffer9* buffer() const { return buffer_; }
    uint32_t fvf() const { return fvf_; }
    uint32_t stride() const { return stride_; }
    int count() const { return count_; }
    int strip_primitives() const { return count_ >= 2 ? count_ - 2 : 0; }

private:
    uint32_t fvf_;
    IDirect3DVertexBuffer9* buffer_ = nullptr;
    uint32_t stride_ = 0;
    int count_ = 0;
};

// Bytes per vertex of a vertex format: the sum of the sizes its bits add.
uint32_t vertex_stride(uint32_t fvf);
