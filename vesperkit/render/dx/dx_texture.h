#pragma once
// A sprite's image as a device texture: A8R8G8B8, one level, managed pool, the image in the top-left
// corner. Made again only when the texture size or the power-of-two option changes.
#include "interfaces/render_device.h"
#include "interfaces/surface.h"

class CDXTexture {
public:
    CDXTexture() = default;
    ~CDXTexture() { release(); }
    CDXTexture(const CDXTexture&) = delete;
    CDXTexture& operator=(const CDXTexture&) = delete;

    // Null surface: lets the texture go and succeeds. Otherwise makes (or reuses) the texture and
    // uploads the surface; a failure is shown, leaves no texture and answers false.
    bool set_from_surface(IDirect3DDevice9* device, ISurface* surface, bool power_of_two);
    // Lets the device texture go; the sizes are forgotten too.
    void release();

    IDirect3DTexture9* texture() const { return texture_; }
    int texture_width() const { return texture_width_; }
    int texture_height() const { return texture_height_; }
    int image_width() const { return image_width_; }
    int image_height() const { return image_height_; }
    // The texture coordinates of the image's far corner.
    float u_max() const { return texture_width_ > 0 ? float(image_width_) / float(texture_width_) : 0.0f; }
    float v_max() const { return texture_height_ > 0 ? float(image_height_) / float(texture_height_) : 0.0f; }

private:
    bool upload(ISurface* surface, int tw, int th);

    IDirect3DTexture9* texture_ = nullptr;
    int texture_width_ = 0, texture_height_ = 0;
    int image_width_ = 0, image_height_ = 0;
    bool power_of_two_ = false;
};
