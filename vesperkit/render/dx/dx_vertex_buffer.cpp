/*
 * Owns one vertex buffer and keeps its capacity in vertices separately, so a device loss can drop
 * the buffer while recreate makes it again at the same count. The stride is fixed at construction
 * from the vertex format.
 */
#include "vesperkit/render/dx/dx_vertex_buffer.h"

#include <cstdint>

#include "platform/cp932_literal.h"
#include "vesperkit/base/error_message.h"

using namespace platform::literals;

// Sums the byte sizes of the listed bits that are set in the format. A format with none of them
// gives 0, which create refuses.
uint32_t vertex_stride(uint32_t fvf) {
    static constexpr struct {
        uint32_t bit, bytes;
    } kSizes[] = {{0x2, 12}, {0x4, 16}, {0x8, 20}, {0x10, 12}, {0x40, 4}, {0x100, 8}, {0x200, 16}, {0x400, 32}};
    uint32_t stride = 0;
    for (const auto& size : kSizes)
        if (fvf & size.bit) stride += size.bytes;
    return stride;
}

CDXVertexBuffer::CDXVertexBuffer(uint32_t fvf) : fvf_(fvf), stride_(vertex_stride(fvf)) {}

void CDXVertexBuffer::release_device_object() {
    if (buffer_) buffer_->Release();
    buffer_ = nullptr;
}

void CDXVertexBuffer::release() {
    release_device_object();
    count_ = 0;
}

bool CDXVertexBuffer::create(IDirect3DDevice9* device, int count) {
    // The old buffer and its capacity go first, so a failure below leaves neither.
    release();
    if (count <= 0) return true;
    // Computed in 64 bits so that a large count cannot wrap before the check against the 32-bit
    // size passed to CreateVertexBuffer.
    const uint64_t bytes = uint64_t(stride_) * uint64_t(count);
    IDirect3DVertexBuffer9* made = nullptr;
    if (!device || stride_ == 0 || bytes > UINT32_MAX ||
        dx::failed(device->CreateVertexBuffer(uint32_t(bytes), dx::kUsageWriteOnly | dx::kUsageDynamic, fvf_,
                                              dx::kPoolDefault, &made)) ||
        !made) {
        ShowPlainMessageBox("%s", "CreateVertexBufferに失敗しました"_cp932);
        return false;
    }
    buffer_ = made;
    count_ = count;
    return true;
}

bool CDXVertexBuffer::recreate(IDirect3DDevice9* device) {
    if (count_ <= 0) return true;
    // create releases first and zeroes count_, so the count is copied before the call.
    const int count = count_;
    return create(device, count);
}

dx::TransformedVertex* CDXVertexBuffer::lock() {
    void* data = nullptr;
    // Offset and size 0 lock the whole buffer with discard, so its earlier contents cannot be
    // relied on; fill_vertices rewrites every quad.
    if (!buffer_ || dx::failed(buffer_->Lock(0, 0, &data, dx::kLockDiscard)) || !data) {
        ShowPlainMessageBox("%s", "IDirect3DVertexBuffer9::Lock()に失敗しました"_cp932);
        return nullptr;
    }
    return static_cast<dx::TransformedVertex*>(data);
}

bool CDXVertexBuffer::unlock() {
    if (buffer_ && dx::succeeded(buffer_->Unlock())) return true;
    // A buffer that may still be locked would refuse every later lock: it goes, and the next
    // fill makes it again at the same capacity.
    release_device_object();
    ShowPlainMessageBox("%s", "IDirect3DVertexBuffer9::Unlock()に失敗しました"_cp932);
    return false;
}
