/*
 * Turns a surface into a device texture. The existing texture is kept when its size and
 * power-of-two option match, and only the pixels are uploaded again. A failure in creation or
 * upload leaves no texture.
 */
#include "vesperkit/render/dx/dx_texture.h"

#include "platform/cp932_literal.h"
#include "vesperkit/base/error_message.h"
#include "vesperkit/render/dx/texture_upload.h"

using namespace platform::literals;

namespace {

// Beyond this side the power-of-two rounding and the byte count of a locked level would overflow.
constexpr int kMaxTextureSide = 1 << 15;

}  // namespace

void CDXTexture::release() {
    if (texture_) texture_->Release();
    texture_ = nullptr;
    texture_width_ = texture_height_ = image_width_ = image_height_ = 0;
    power_of_two_ = false;
}

bool CDXTexture::set_from_surface(IDirect3DDevice9* device, ISurface* surface, bool power_of_two) {
    if (!surface) {
        release();
        return true;
    }
    const int w = surface->GetWidth(), h = surface->GetHeight();
    int tw = w, th = h;
    // With power_of_two, a 300 x 200 image gets a 512 x 256 texture and u_max = 300/512.
    // Out-of-range sides keep their size here and are refused below.
    if (power_of_two && w > 0 && h > 0 && w <= kMaxTextureSide && h <= kMaxTextureSide) {
        tw = vesperkit::render::round_up_power_of_two(w);
        th = vesperkit::render::round_up_power_of_two(h);
    }
    // Reuse needs only matching texture sizes; the image size may differ, because the upload
    // zeroes everything outside the image.
    const bool reuse = texture_ && tw == texture_width_ && th == texture_height_ && power_of_two == power_of_two_;
    if (!reuse) {
        release();
        IDirect3DTexture9* made = nullptr;
        const bool size_ok = w > 0 && h > 0 && w <= kMaxTextureSide && h <= kMaxTextureSide;
        // A zero-sized or oversized image is reported the same way as a failed creation.
        if (!device || !size_ok ||
            dx::failed(device->CreateTexture(uint32_t(tw), uint32_t(th), 1, 0, dx::kFormatA8R8G8B8, dx::kPoolManaged,
                                             &made)) ||
            !made) {
            ShowPlainMessageBox("Direct3Dテクスチャの生成に失敗しました\n(%d x %d)"_cp932, tw, th);
            return false;
        }
        texture_ = made;
    }
    if (!upload(surface, tw, th)) {
        release();
        return false;
    }
    texture_width_ = tw, texture_height_ = th;
    image_width_ = w, image_height_ = h;
    power_of_two_ = power_of_two;
    return true;
}

bool CDXTexture::upload(ISurface* surface, int tw, int th) {
    const int w = surface->GetWidth(), h = surface->GetHeight();
    dx::LockedRect locked{};
    const bool locked_ok = dx::succeeded(texture_->LockRect(0, &locked, nullptr, 0));
    // The pitch must hold tw * 4 bytes, since the upload writes that much on every row. A lock
    // that did succeed is undone before returning false.
    if (!locked_ok || !locked.bits || locked.pitch < tw * 4) {
        if (locked_ok) texture_->UnlockRect(0);
        ShowPlainMessageBox("IDirect3DTexture9::LockRect()に失敗しました\n(%d x %d) <- (%d x %d)"_cp932, tw, th, w, h);
        return false;
    }
    vesperkit::render::upload_surface(surface, static_cast<uint8_t*>(locked.bits), locked.pitch, tw, th);
    return dx::succeeded(texture_->UnlockRect(0));
}
