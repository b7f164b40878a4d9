/*
 * Implements the device's surfaces, textures and vertex buffers, each keeping its contents in
 * memory and registering with its DeviceCore on construction and leaving it on destruction. Every
 * public call first passes its name and arguments to device_->enter, and a nonzero answer fails
 * the call with kFail before any argument is checked. A surface lock downloads the renderer's copy
 * into memory and the unlock uploads it again. A texture holds its single level as a member
 * surface that shares the texture's reference count. orphan clears device_, after which every call
 * except AddRef and Release answers kInvalidCall and destruction leaves the device alone.
 */
#include "objects.h"

#include "device_core.h"

namespace host::device {

using dx::DxResult;

namespace {

// A lock rectangle must lie inside the surface and not be empty.
bool inside(const dx::Rect& r, uint32_t width, uint32_t height) {
    // Right and bottom are exclusive, and the casts come after checks that make both positive. For
    // example, {0,0,640,480} fits a 640 × 480 surface, but {0,0,0,10} is empty.
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && uint32_t(r.right) <= width &&
           uint32_t(r.bottom) <= height;
}

}  // namespace

// Pixels start zeroed with no row pending, and each object takes a fresh serial from the device.
SurfaceObject::SurfaceObject(DeviceCore& device, const dx::SurfaceDesc& desc, TextureObject* parent,
                             bool device_owned, bool lockable)
    : device_(&device),
      desc_(desc),
      parent_(parent),
      device_owned_(device_owned),
      lockable_(lockable),
      serial_(device.next_serial()),
      pixels_(size_t(desc.width) * desc.height, 0),
      pending_rows_(size_t(desc.height)) {
    // A texture's level is counted and held through its texture.
    if (!parent_) device.adopt(this, desc.pool, !device_owned_);
}

SurfaceObject::~SurfaceObject() {
    if (device_) {
        // Detaches while device_ still reaches the renderer. An orphan was detached in orphan()
        // and skips this.
        device_->renderer().detach(*this);
        if (!parent_) device_->abandon(this, desc_.pool, !device_owned_);
    }
}

void SurfaceObject::orphan() {
    if (device_) device_->renderer().detach(*this);
    device_ = nullptr;
}

// A level forwards to its texture, so one count covers both.
int SurfaceObject::AddRef() { return parent_ ? parent_->AddRef() : ++refs_; }

int SurfaceObject::Release() {
    if (parent_) return parent_->Release();
    // A level never reaches this delete, since it is a member of its texture.
    if (--refs_ > 0) return refs_;
    delete this;
    return 0;
}

DxResult SurfaceObject::GetDesc(dx::SurfaceDesc* desc) {
    if (!device_) return DxResult::kInvalidCall;
    if (device_->enter("Surface.GetDesc", {serial_})) return DxResult::kFail;
    if (!desc) return DxResult::kInvalidCall;
    *desc = desc_;
    return DxResult::kOk;
}

DxResult SurfaceObject::LockRect(dx::LockedRect* locked, const dx::Rect* rect, uint32_t flags) {
    if (!device_) return DxResult::kInvalidCall;
    if (device_->enter("Surface.LockRect", {serial_, flags})) return DxResult::kFail;
    // A rectangle is checked only when one is given; null locks the whole surface.
    if (!locked || !lockable_ || locked_ || (rect && !inside(*rect, desc_.width, desc_.height)))
        return DxResult::kInvalidCall;
    // Downloads before memory is handed out, so the caller reads what the renderer drew.
    device_->renderer().download(*this);
    const int x = rect ? rect->left : 0, y = rect ? rect->top : 0;
    // The pitch is in bytes, four per ARGB word. For example, rect left 10 top 2 on a 640-wide
    // surface gives bits 1290 words in and a pitch of 2560.
    locked->pitch = int32_t(desc_.width * 4);
    locked->bits = pixels() + size_t(y) * desc_.width + size_t(x);  // the whole surface settled
    locked_ = true;
    return DxResult::kOk;
}

DxResult SurfaceObject::UnlockRect() {
    if (!device_) return DxResult::kInvalidCall;
    if (device_->enter("Surface.UnlockRect", {serial_})) return DxResult::kFail;
    if (!locked_) return DxResult::kInvalidCall;
    locked_ = false;
    // The whole surface goes back to the renderer, not just the locked rectangle.
    device_->renderer().upload(*this);
    return DxResult::kOk;
}

TextureObject::TextureObject(DeviceCore& device, const dx::SurfaceDesc& desc)
    : device_(&device), level_(device, desc, this, false, desc.pool == dx::kPoolManaged) {
    device.adopt(this, desc.pool, true);
}

TextureObject::~TextureObject() {
    if (device_) device_->abandon(this, level_.desc().pool, true);
}

void TextureObject::orphan() {
    // Also detaches the level's renderer data while the device is still known.
    level_.orphan();
    device_ = nullptr;
}

int TextureObject::Release() {
    if (--refs_ > 0) return refs_;
    delete this;
    return 0;
}

DxResult TextureObject::GetLevelDesc(uint32_t level, dx::SurfaceDesc* desc) {
    if (!device_) return DxResult::kInvalidCall;
    if (device_->enter("Texture.GetLevelDesc", {serial(), level})) return DxResult::kFail;
    if (level != 0 || !desc) return DxResult::kInvalidCall;
    *desc = level_.desc();
    return DxResult::kOk;
}

DxResult TextureObject::GetSurfaceLevel(uint32_t level, IDirect3DSurface9** surface) {
    if (!device_) return DxResult::kInvalidCall;
    // Cleared before enter, so every failing call leaves null behind.
    if (surface) *surface = nullptr;
    if (device_->enter("Texture.GetSurfaceLevel", {serial(), level})) return DxResult::kFail;
    if (level != 0 || !surface) return DxResult::kInvalidCall;
    // The returned level is counted on the texture.
    AddRef();
    *surface = &level_;
    return DxResult::kOk;
}

DxResult TextureObject::LockRect(uint32_t level, dx::LockedRect* locked, const dx::Rect* rect, uint32_t flags) {
    if (!device_) return DxResult::kInvalidCall;
    if (level != 0) {
        // enter's answer is ignored here. Level 0 reports through the level's own Surface.LockRect
        // call instead.
        device_->enter("Texture.LockRect", {serial(), level, flags});
        return DxResult::kInvalidCall;
    }
    return level_.LockRect(locked, rect, flags);
}

DxResult TextureObject::UnlockRect(uint32_t level) {
    if (!device_) return DxResult::kInvalidCall;
    if (level != 0) {
        device_->enter("Texture.UnlockRect", {serial(), level});
        return DxResult::kInvalidCall;
    }
    return level_.UnlockRect();
}

VertexBufferObject::VertexBufferObject(DeviceCore& device, const dx::VertexBufferDesc& desc)
    : device_(&device), desc_(desc), serial_(device.next_serial()), bytes_(desc.size, 0) {
    device.adopt(this, desc.pool, true);
}

VertexBufferObject::~VertexBufferObject() {
    if (device_) device_->abandon(this, desc_.pool, true);
}

int VertexBufferObject::Release() {
    if (--refs_ > 0) return refs_;
    delete this;
    return 0;
}

DxResult VertexBufferObject::GetDesc(dx::VertexBufferDesc* desc) {
    if (!device_) return DxResult::kInvalidCall;
    if (device_->enter("VertexBuffer.GetDesc", {serial_})) return DxResult::kFail;
    if (!desc) return DxResult::kInvalidCall;
    *desc = desc_;
    return DxResult::kOk;
}

DxResult VertexBufferObject::Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) {
    if (!device_) return DxResult::kInvalidCall;
    if (data) *data = nullptr;
    if (device_->enter("VertexBuffer.Lock", {serial_, offset, size, flags})) return DxResult::kFail;
    // Comparing against size minus offset keeps offset plus size from overflowing. For example,
    // with a size of 100, offset 90 and size 20 are rejected because 20 > 10.
    if (!data || locked_ || offset > desc_.size || size > desc_.size - offset) return DxResult::kInvalidCall;
    locked_ = true;
    *data = bytes_.data() + offset;
    return DxResult::kOk;
}

DxResult VertexBufferObject::Unlock() {
    if (!device_) return DxResult::kInvalidCall;
    if (device_->enter("VertexBuffer.Unlock", {serial_})) return DxResult::kFail;
    if (!locked_) return DxResult::kInvalidCall;
    // Nothing is copied, because the device reads the bytes in place through bytes().
    locked_ = false;
    return DxResult::kOk;
}

}  // namespace host::device
