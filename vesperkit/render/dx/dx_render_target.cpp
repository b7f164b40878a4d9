/*
 * Owns the off-screen target's Direct3D objects across create, device loss and reset. create
 * remembers the device, size and multisample type and builds the objects through make_objects.
 * bind swaps in the target's colour and depth surfaces, holding references to the device's own
 * until unbind or restore_saved puts them back. device_lost drops the objects but keeps created_
 * and the remembered size, so device_reset can rebuild them on the new device; release forgets
 * everything.
 */
#include "vesperkit/render/dx/dx_render_target.h"

#include "platform/cp932_literal.h"
#include "vesperkit/base/error_message.h"

using namespace platform::literals;

namespace {

// Releases a held reference once and nulls the pointer, so repeated calls do nothing.
template <class T>
void let_go(T*& object) {
    if (object) object->Release();
    object = nullptr;
}

}  // namespace

dx::MultiSampleType multisample_type(IDirect3DDevice9* device, int level) {
    static constexpr dx::MultiSampleType kTypes[] = {dx::kMultiSample2, dx::kMultiSample4, dx::kMultiSample8,
                                                     dx::kMultiSample16};
    // The level picks from the table, so level 3 gives kTypes[2], eight samples. Level 0, level 5
    // or no device gives none without asking the adapter.
    if (level < 1 || level > 4 || !device) return dx::kMultiSampleNone;
    const dx::MultiSampleType type = kTypes[level - 1];
    IDirect3D9* d3d = nullptr;
    if (dx::failed(device->GetDirect3D(&d3d)) || !d3d) return dx::kMultiSampleNone;
    const dx::DxResult check =
        d3d->CheckDeviceMultiSampleType(0, dx::kDeviceTypeHardware, dx::kFormatX8R8G8B8, true, type, nullptr);
    // GetDirect3D adds a reference, which is released here before the result is used.
    d3d->Release();
    if (dx::succeeded(check)) return type;
    ShowPlainMessageBox("%s", "マルチサンプルには対応していません"_cp932);
    return dx::kMultiSampleNone;
}

bool CDXRenderTarget::create(IDirect3DDevice9* device, int width, int height, dx::MultiSampleType multisample) {
    release();
    if (!device || width <= 0 || height <= 0) return false;
    device_ = device;
    width_ = width, height_ = height;
    multisample_ = multisample;
    if (!make_objects()) {
        release();
        return false;
    }
    created_ = true;
    return true;
}

bool CDXRenderTarget::make_objects() {
    const uint32_t w = uint32_t(width_), h = uint32_t(height_);
    // Only a multisampled target needs its own colour surface. A failure to make it is shown,
    // unlike the texture and depth failures below.
    if (multisample_ != dx::kMultiSampleNone &&
        (dx::failed(device_->CreateRenderTarget(w, h, dx::kFormatA8R8G8B8, multisample_, 0, false, &multisampled_)) ||
         !multisampled_)) {
        ShowPlainMessageBox("%s", "レンダーターゲットの作成に失敗しました"_cp932);
        return false;
    }
    if (dx::failed(device_->CreateTexture(w, h, 1, dx::kUsageRenderTarget, dx::kFormatA8R8G8B8, dx::kPoolDefault,
                                          &texture_)) ||
        !texture_ || dx::failed(texture_->GetSurfaceLevel(0, &texture_level_)) || !texture_level_)
        return false;
    // The depth surface uses the same multisample type as the colour surface it is drawn with.
    return dx::succeeded(device_->CreateDepthStencilSurface(w, h, dx::kFormatD16, multisample_, 0, true, &depth_)) &&
           depth_;
}

bool CDXRenderTarget::bind() {
    if (!created_ || !texture_level_ || bound()) return false;
    // With multisampling, drawing goes into the multisampled surface and reaches the texture only
    // when unbind resolves it.
    IDirect3DSurface9* colour = multisampled_ ? multisampled_ : texture_level_;
    if (dx::failed(device_->GetRenderTarget(0, &saved_target_)) || !saved_target_) return false;
    if (dx::failed(device_->SetRenderTarget(0, colour))) {
        let_go(saved_target_);
        return false;
    }
    if (dx::failed(device_->GetDepthStencilSurface(&saved_depth_)) ||
        dx::failed(device_->SetDepthStencilSurface(depth_))) {
        // Sets the saved target, and the saved depth surface if one was fetched, back on the
        // device, so a failed bind ends holding no saved references.
        restore_saved();
        return false;
    }
    return true;
}

void CDXRenderTarget::restore_saved() {
    if (!device_) return;
    if (saved_depth_) device_->SetDepthStencilSurface(saved_depth_);
    let_go(saved_depth_);
    if (saved_target_) device_->SetRenderTarget(0, saved_target_);
    let_go(saved_target_);
}

bool CDXRenderTarget::unbind() {
    if (!bound()) return false;
    // The depth surface the device had may have been none; restoring it then means setting none.
    const bool depth_ok = dx::succeeded(device_->SetDepthStencilSurface(saved_depth_));
    let_go(saved_depth_);
    const bool target_ok = dx::succeeded(device_->SetRenderTarget(0, saved_target_));
    let_go(saved_target_);
    bool resolved = true;
    // The resolve runs after the device's own targets are back in place, copying the multisampled
    // surface onto the texture's level.
    if (multisampled_)
        resolved = dx::succeeded(device_->StretchRect(multisampled_, nullptr, texture_level_, nullptr, dx::kFilterPoint));
    return depth_ok && target_ok && resolved;
}

void CDXRenderTarget::release_objects() {
    let_go(multisampled_);
    let_go(depth_);
    let_go(texture_level_);
    let_go(texture_);
}

void CDXRenderTarget::release() {
    restore_saved();
    release_objects();
    device_ = nullptr;
    multisample_ = dx::kMultiSampleNone;
    width_ = height_ = 0;
    created_ = false;
}

bool CDXRenderTarget::device_lost() {
    restore_saved();
    release_objects();
    device_ = nullptr;
    return true;
}

bool CDXRenderTarget::device_reset(IDirect3DDevice9* device) {
    // Nothing was created, so there is nothing to rebuild.
    if (!created_) return true;
    device_ = device;
    if (device_ && make_objects()) return true;
    release_objects();
    created_ = false;
    return false;
}
