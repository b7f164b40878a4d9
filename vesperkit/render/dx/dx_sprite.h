#pragma once
// One drawn sprite mirrored for the device: its image's texture, the properties it is drawn with,
// one child quad per character typed into it, and the draw plug-in that may stand in its place.
#include <memory>
#include <vector>

#include "interfaces/dx_plugin.h"
#include "interfaces/text_surface.h"
#include "vesperkit/render/dx/dx_texture.h"
#include "vesperkit/sprites/sprite.h"

// A character typed into the sprite, drawn as its own quad over the sprite's.
struct CDXSpriteChild {
    ITextSurface* piece = nullptr;  // one reference
    CDXTexture texture;
    int x = 0, y = 0, width = 0, height = 0;  // on the screen
    int first_vertex = 0;

    CDXSpriteChild() = default;
    CDXSpriteChild(const CDXSpriteChild&) = delete;
    CDXSpriteChild& operator=(const CDXSpriteChild&) = delete;
    ~CDXSpriteChild() {
        if (piece) piece->Release();
    }
};

class CDXSprite {
public:
    // Holds a reference to the record, so that its address names it for as long as this lives.
    explicit CDXSprite(CSprite* record);
    ~CDXSprite();
    CDXSprite(const CDXSprite&) = delete;
    CDXSprite& operator=(const CDXSprite&) = delete;

    // Brings everything up to date with the record; a failure is shown, and the sprite keeps what
    // it had where the new could not be made.
    bool update(IDirect3DDevice9* device, bool power_of_two);
    // Device loss and reset: the textures go, and are made again from the surfaces.
    void release_textures();
    bool remake_textures(IDirect3DDevice9* device, bool power_of_two);

    void forget_plugin(IDXPlugin* plugin) {
        if (plugin_ != plugin) return;
        plugin_->Release();
        plugin_ = nullptr;
    }

    CSprite* record() const { return record_; }
    ISurface* surface() const { return surface_; }
    const CDXTexture& texture() const { return texture_; }
    const std::vector<std::unique_ptr<CDXSpriteChild>>& children() const { return children_; }
    IDXPlugin* plugin() const { return plugin_; }
    int x() const { return x_; }
    int y() const { return y_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int blend_rate() const { return blend_rate_; }
    int brightness() const { return brightness_; }
    bool shown() const { return shown_; }
    bool custom() const { return custom_; }
    bool has_alpha() const { return has_alpha_; }
    int first_vertex() const { return first_vertex_; }
    void set_first_vertex(int first) { first_vertex_ = first; }

private:
    bool update_children(IDirect3DDevice9* device, bool power_of_two);

    CSprite* record_;
    ISurface* surface_ = nullptr;  // one reference
    CDXTexture texture_;
    int x_ = 0, y_ = 0, z_ = 0, width_ = 0, height_ = 0;
    int blend_rate_ = 0, brightness_ = 0;
    bool shown_ = false, custom_ = false, has_alpha_ = false;
    int first_vertex_ = 0;
    std::vector<std::unique_ptr<CDXSpriteChild>> children_;
    IDXPlugin* plugin_ = nullptr;  // one reference
};
