#pragma once
// A scene rendered off screen: a render-target texture (A8R8G8B8, default pool) with a D16 depth
// surface, and, when multisampling, a multisampled colour surface that is drawn into and resolved
// into the texture on unbind. Binding saves the device's render target and depth surface; unbind
// and release put them back.
#include "interfaces/render_device.h"

class CDXRenderTarget {
public:
    CDXRenderTarget() = default;
    ~CDXRenderTarget() { release(); }
    CDXRenderTarget(const CDXRenderTarget&) = delete;
    CDXRenderTarget& operator=(const CDXRenderTarget&) = delete;

    bool create(IDirect3DDevice9* device, int width, int height, dx::MultiSampleType multisample);
    bool bind();
    bool unbind();
    void release();
    // Device loss: the default-pool objects go; what was made is remembered for device_reset.
    bool device_lost();
    bool device_reset(IDirect3DDevice9* device);

    IDirect3DTexture9* texture() const { return texture_; }
    bool created() const { return created_; }
    bool bound() const { return saved_target_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    bool make_objects();
    void restore_saved();
    void release_objects();

    IDirect3DDevice9* device_ = nullptr;  // borrowed from the view, which holds it
    IDirect3DSurface9* multisampled_ = nullptr;
    IDirect3DSurface9* depth_ = nullptr;
    IDirect3DTexture9* texture_ = nullptr;
    IDirect3DSurface9* texture_level_ = nullptr;
    IDirect3DSurface9* saved_target_ = nullptr;
    IDirect3DSurface9* saved_depth_ = nullptr;
    dx::MultiSampleType multisample_ = dx::kMultiSampleNone;
    int width_ = 0, height_ = 0;
    bool created_ = false;
};

// The multisample type for the user's level (1-4: 2, 4, 8, 16 samples), when the adapter can do
// it; none otherwise. A refusal by the adapter is shown.
dx::MultiSampleType multisample_type(IDirect3DDevice9* device, int level);
