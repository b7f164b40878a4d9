#pragma once
// The device's mirror of one sprite table: a CDXSprite per sprite the composition would draw, in
// its order, and one vertex buffer with four vertices per sprite and per typed character.
#include <map>
#include <memory>
#include <vector>

#include "vesperkit/render/dx/draw_context.h"
#include "vesperkit/render/dx/dx_sprite.h"
#include "vesperkit/render/dx/dx_vertex_buffer.h"
#include "vesperkit/sprites/sprite_table.h"

class CDXSpriteSet {
public:
    CDXSpriteSet() = default;
    CDXSpriteSet(const CDXSpriteSet&) = delete;
    CDXSpriteSet& operator=(const CDXSpriteSet&) = delete;

    // Mirrors the table; failures are shown and answer false.
    bool build(IDirect3DDevice9* device, const CSpriteTable& table, bool power_of_two);
    // Draws the set onto the bound render target; false when the device refused a call.
    bool render(CDXDrawContext& context) const;
    void clear();
    void forget_plugin(IDXPlugin* plugin) {
        for (auto& [record, sprite] : sprites_) sprite->forget_plugin(plugin);
    }
    void device_lost();
    bool device_reset(IDirect3DDevice9* device, bool power_of_two);

    const std::vector<CDXSprite*>& order() const { return order_; }
    const CDXVertexBuffer& vertices() const { return vertices_; }

private:
    bool fill_vertices();
    bool render_sprite(CDXDrawContext& context, const CDXSprite& sprite) const;
    bool render_children(CDXDrawContext& context, const CDXSprite& sprite) const;

    std::map<CSprite*, std::unique_ptr<CDXSprite>> sprites_;
    std::vector<CDXSprite*> order_;
    CDXVertexBuffer vertices_;
};
