#pragma once
// The device's objects. Every one keeps its pixels or bytes in memory; a renderer that draws
// elsewhere (OpenGL) keeps its own copy beside them and is told when they change hands.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "interfaces/render_device.h"

namespace host::device {

class DeviceCore;
class TextureObject;

// Objects outlive their device when the caller keeps them: the device then orphans them, and every
// operation of an orphan answers kInvalidCall.
class DeviceChild {
public:
    virtual void orphan() = 0;

protected:
    ~DeviceChild() = default;
};

// What a renderer keeps for a surface (the OpenGL texture and framebuffer).
class RendererData {
public:
    virtual ~RendererData() = default;
};

class SurfaceObject final : public IDirect3DSurface9, public DeviceChild {
public:
    // A level of a texture counts its references with the texture; a free-standing surface counts
    // its own. Device-owned surfaces (back buffer, its depth surface) hold no device reference.
    SurfaceObject(DeviceCore& device, const dx::SurfaceDesc& desc, TextureObject* parent, bool device_owned,
                  bool lockable);
    ~SurfaceObject();

    int AddRef() override;
    int Release() override;
    dx::DxResult GetDesc(dx::SurfaceDesc* desc) override;
    dx::DxResult LockRect(dx::LockedRect* locked, const dx::Rect* rect, uint32_t flags) override;
    dx::DxResult UnlockRect() override;

    const dx::SurfaceDesc& desc() const { return desc_; }
    int width() const { return int(desc_.width); }
    int height() const { return int(desc_.height); }
    bool is_depth() const { return desc_.format == dx::kFormatD16; }
    bool is_render_target() const { return (desc_.usage & dx::kUsageRenderTarget) != 0; }
    // Colour: ARGB words; depth: depth × 65535.
    uint32_t* pixels() {
        settle();
        return pixels_.data();
    }
    // One row, brought up to date alone.
    uint32_t* row(int y) {
        settle_row(y);
        return raw_row(y);
    }
    // One row whose pixels [left, right) are about to be written without being read. A row still
    // waiting for a fill counts the span as written when it joins what was written before, so a
    // frame cleared and then overdrawn opaquely (two triangles a row) never writes the fill.
    uint32_t* row_to_overwrite(int y, int left, int right) {
        Pending& p = pending_rows_[size_t(y)];
        if (!p.waiting || left >= right) return raw_row(y);
        if (p.begin == p.end) {
            p.begin = left, p.end = right;
        } else if (left <= p.end && right >= p.begin) {
            p.begin = std::min(p.begin, left), p.end = std::max(p.end, right);
        } else {
            settle_row(y);
            return raw_row(y);
        }
        if (p.begin == 0 && p.end == width()) {
            p.waiting = false;
            --waiting_rows_;
        }
        return raw_row(y);
    }
    // Every pixel the value, written when the pixels are next asked for, and only around what draws
    // overwrite meanwhile: a depth surface, which no draw reads, is cleared whole every frame
    // without touching its memory, and a render target overdrawn opaquely is not written twice.
    void fill_later(uint32_t value) {
        pending_value_ = value;
        for (Pending& p : pending_rows_) p = {true, 0, 0};
        waiting_rows_ = height();
    }
    int ref_count() const { return refs_; }
    uint64_t serial() const { return serial_; }
    DeviceCore* device() { return device_; }
    void orphan() override;
    bool locked() const { return locked_; }
    // Where the surface is locked, or what the renderer keeps; the renderer sets these.
    RendererData* renderer_data() { return renderer_data_; }
    void set_renderer_data(RendererData* data) { renderer_data_ = data; }

private:
    DeviceCore* device_;
    dx::SurfaceDesc desc_;
    TextureObject* parent_;
    bool device_owned_;
    bool lockable_;
    int refs_ = 1;
    uint64_t serial_;
    bool locked_ = false;
    std::vector<uint32_t> pixels_;
    // A row waiting for the fill value, but for the pixels [begin, end) written since.
    struct Pending {
        bool waiting = false;
        int begin = 0, end = 0;
    };
    std::vector<Pending> pending_rows_;
    int waiting_rows_ = 0;
    uint32_t pending_value_ = 0;
    RendererData* renderer_data_ = nullptr;

    uint32_t* raw_row(int y) { return pixels_.data() + size_t(y) * desc_.width; }
    void settle_row(int y) {
        Pending& p = pending_rows_[size_t(y)];
        if (!p.waiting) return;
        p.waiting = false;
        --waiting_rows_;
        uint32_t* r = raw_row(y);
        std::fill(r, r + p.begin, pending_value_);
        std::fill(r + p.end, r + width(), pending_value_);
    }
    void settle() {
        for (int y = 0; waiting_rows_ > 0 && y < height(); ++y) settle_row(y);
    }
};

class TextureObject final : public IDirect3DTexture9, public DeviceChild {
public:
    TextureObject(DeviceCore& device, const dx::SurfaceDesc& desc);
    ~TextureObject();

    int AddRef() override { return ++refs_; }
    int Release() override;
    dx::DxResult GetLevelDesc(uint32_t level, dx::SurfaceDesc* desc) override;
    dx::DxResult GetSurfaceLevel(uint32_t level, IDirect3DSurface9** surface) override;
    dx::DxResult LockRect(uint32_t level, dx::LockedRect* locked, const dx::Rect* rect, uint32_t flags) override;
    dx::DxResult UnlockRect(uint32_t level) override;

    SurfaceObject& level() { return level_; }
    uint64_t serial() const { return level_.serial(); }
    DeviceCore* device() { return device_; }
    void orphan() override;

private:
    DeviceCore* device_;
    int refs_ = 1;
    SurfaceObject level_;
};

class VertexBufferObject final : public IDirect3DVertexBuffer9, public DeviceChild {
public:
    VertexBufferObject(DeviceCore& device, const dx::VertexBufferDesc& desc);
    ~VertexBufferObject();

    int AddRef() override { return ++refs_; }
    int Release() override;
    dx::DxResult GetDesc(dx::VertexBufferDesc* desc) override;
    dx::DxResult Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) override;
    dx::DxResult Unlock() override;

    const dx::VertexBufferDesc& desc() const { return desc_; }
    const uint8_t* bytes() const { return bytes_.data(); }
    uint64_t serial() const { return serial_; }
    DeviceCore* device() { return device_; }
    bool locked() const { return locked_; }
    void orphan() override { device_ = nullptr; }

private:
    DeviceCore* device_;
    dx::VertexBufferDesc desc_;
    int refs_ = 1;
    uint64_t serial_;
    bool locked_ = false;
    std::vector<uint8_t> bytes_;
};

}  // namespace host::device
