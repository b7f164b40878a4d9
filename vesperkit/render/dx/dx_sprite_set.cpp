/*
 * Mirrors a sprite table on the device and draws it. build walks the compositor's drawing order,
 * drops mirrors of sprites no longer drawn and creates or updates one CDXSprite per drawn record.
 * It then sizes and fills the shared vertex buffer and records each quad's first vertex, so render
 * can draw by offset. render walks the same order and either hands a sprite to its plug-in or sets
 * the quad, blend and stage states itself, then draws the sprite's children. device_lost and
 * device_reset drop and remake textures and the buffer without touching the order.
 */
#include "vesperkit/render/dx/dx_sprite_set.h"

#include <algorithm>
#include <new>
#include <set>

#include "platform/cp932_literal.h"
#include "vesperkit/base/error_message.h"
#include "vesperkit/render/dx/quad.h"
#include "vesperkit/sprites/compositor.h"

using namespace platform::literals;

using vesperkit::render::pack_diffuse;
using vesperkit::render::write_rect_quad;

bool CDXSpriteSet::build(IDirect3DDevice9* device, const CSpriteTable& table, bool power_of_two) {
    const std::vector<CSprite*> drawn = vesperkit::sprites::drawing_order(table);
    const std::set<CSprite*> wanted(drawn.begin(), drawn.end());
    for (auto it = sprites_.begin(); it != sprites_.end();)
        it = wanted.count(it->first) ? std::next(it) : sprites_.erase(it);
    // Cleared after the erase so that no pointer to an erased mirror survives; it is rebuilt below
    // from the drawing order.
    order_.clear();

    int64_t vertices = 0;
    for (CSprite* record : drawn) {
        auto found = sprites_.find(record);
        if (found == sprites_.end()) {
            auto made = std::unique_ptr<CDXSprite>(new (std::nothrow) CDXSprite(record));
            if (!made || !made->update(device, power_of_two)) {
                ShowPlainMessageBox("%s", "Direct3Dスプライトの作成に失敗しました"_cp932);
                return false;
            }
            found = sprites_.emplace(record, std::move(made)).first;
        } else if (!found->second->update(device, power_of_two)) {
            ShowPlainMessageBox("%s", "Direct3Dスプライトの再構築に失敗しました"_cp932);
            return false;
        }
        order_.push_back(found->second.get());
        // Counted in 64 bits and checked against INT32_MAX before narrowing. For example, a sprite
        // with 3 children needs 4 * (1 + 3) = 16 vertices.
        vertices += 4 * (1 + int64_t(found->second->children().size()));
    }

    if (vertices > INT32_MAX) return false;
    // The buffer never shrinks; one lost to a failed re-creation is made again.
    if (vertices > 0 && (vertices_.count() < vertices || !vertices_.buffer()) &&
        !vertices_.create(device, std::max(vertices_.count(), int(vertices))))
        return false;
    // With no vertices nothing is locked, and the buffer from an earlier build stays as it is.
    if (vertices > 0 && !fill_vertices()) return false;

    // Plug-ins are built only after every sprite is mirrored and the vertices are written.
    for (CDXSprite* sprite : order_)
        if (sprite->plugin() && !sprite->plugin()->Build()) {
            ShowPlainMessageBox("%s", "Direct3Dプラグインのビルドに失敗しました"_cp932);
            return false;
        }
    return true;
}

// Lays the quads out in the order render draws them, each sprite followed by its children. A
// sprite with 2 children starting at next = 8 takes 8..11, its children take 12..15 and 16..19,
// and next ends at 20.
bool CDXSpriteSet::fill_vertices() {
    dx::TransformedVertex* v = vertices_.lock();
    if (!v) return false;
    int next = 0;
    for (CDXSprite* sprite : order_) {
        const CDXTexture& t = sprite->texture();
        sprite->set_first_vertex(next);
        // Brightness goes into all three colour channels of the sprite's diffuse, with the blend
        // rate as alpha. Children get full white and only the sprite's blend rate.
        const int b = sprite->brightness();
        write_rect_quad(v + next, float(sprite->x()), float(sprite->y()), float(sprite->width()),
                        float(sprite->height()), t.u_max(), t.v_max(), pack_diffuse(sprite->blend_rate(), b, b, b));
        next += 4;
        for (const auto& child : sprite->children()) {
            child->first_vertex = next;
            write_rect_quad(v + next, float(child->x), float(child->y), float(child->width), float(child->height),
                            child->texture.u_max(), child->texture.v_max(),
                            pack_diffuse(sprite->blend_rate(), 255, 255, 255));
            next += 4;
        }
    }
    // unlock reports its own failure and drops the buffer, so build returns false and the next
    // build's !buffer() check makes the buffer again.
    return vertices_.unlock();
}

bool CDXSpriteSet::render(CDXDrawContext& context) const {
    for (const CDXSprite* sprite : order_) {
        // The skip comes before the plug-in: a custom sprite is never drawn here.
        if (!sprite->surface() || !sprite->texture().texture() || sprite->blend_rate() <= 0 || !sprite->shown() ||
            sprite->custom())
            continue;
        // After a plug-in draws, the context is told to forget, since the plug-in may have left
        // its own device states behind.
        if (sprite->plugin()) {
            if (!sprite->plugin()->Draw()) return false;
            context.forget();
        } else if (!render_sprite(context, *sprite)) {
            return false;
        }
        // Children are drawn over the sprite whether the sprite itself went through a plug-in or
        // not.
        if (!sprite->children().empty() && !render_children(context, *sprite)) return false;
    }
    return true;
}

namespace {

// Sets up textured quads with depth testing and writing off, clamped addressing, point filtering
// and colour = texture × diffuse. && stops at the first refused call, so false leaves the later
// states unset.
bool set_quad_states(CDXDrawContext& c, IDirect3DTexture9* texture, const CDXVertexBuffer& vertices) {
    return c.set_texture(texture) && c.set_render_state(dx::kRsZEnable, 0) &&
           c.set_render_state(dx::kRsZWriteEnable, 0) && c.set_sampler_state(dx::kSampAddressU, dx::kAddressClamp) &&
           c.set_sampler_state(dx::kSampAddressV, dx::kAddressClamp) &&
           c.set_stage_state(dx::kTssColorOp, dx::kTopModulate) &&
           c.set_stage_state(dx::kTssColorArg1, dx::kTaTexture) &&
           c.set_stage_state(dx::kTssColorArg2, dx::kTaDiffuse) &&
           c.set_sampler_state(dx::kSampMagFilter, dx::kFilterPoint) &&
           c.set_sampler_state(dx::kSampMinFilter, dx::kFilterPoint) &&
           c.set_sampler_state(dx::kSampMipFilter, dx::kFilterNone) && c.set_sampler_state(dx::kSampMaxAnisotropy, 1) &&
           c.set_fvf(vertices.fvf()) && c.set_stream(vertices.buffer(), vertices.stride());
}

// Off: the source replaces the target. On: ordinary source-alpha blending.
bool set_blend(CDXDrawContext& c, bool on) {
    if (!on)
        return c.set_render_state(dx::kRsAlphaBlendEnable, 0) && c.set_render_state(dx::kRsSrcBlend, dx::kBlendOne) &&
               c.set_render_state(dx::kRsDestBlend, dx::kBlendZero);
    return c.set_render_state(dx::kRsAlphaBlendEnable, 1) && c.set_render_state(dx::kRsSrcBlend, dx::kBlendSrcAlpha) &&
           c.set_render_state(dx::kRsDestBlend, dx::kBlendInvSrcAlpha);
}

}  // namespace

bool CDXSpriteSet::render_sprite(CDXDrawContext& c, const CDXSprite& sprite) const {
    if (!set_quad_states(c, sprite.texture().texture(), vertices_)) return false;
    bool ok;
    // Three cases. With an alpha map, texture alpha is multiplied by diffuse alpha (the blend
    // rate). Without one, a rate other than 255 uses diffuse alpha alone, so rate 128 draws at
    // about half opacity. At 255, blending is turned off.
    if (sprite.has_alpha())
        ok = set_blend(c, true) && c.set_stage_state(dx::kTssAlphaOp, dx::kTopModulate) &&
             c.set_stage_state(dx::kTssAlphaArg1, dx::kTaTexture) &&
             c.set_stage_state(dx::kTssAlphaArg2, dx::kTaDiffuse);
    else if (sprite.blend_rate() != 255)
        ok = set_blend(c, true) && c.set_stage_state(dx::kTssAlphaOp, dx::kTopSelectArg2) &&
             c.set_stage_state(dx::kTssAlphaArg2, dx::kTaDiffuse);
    else
        ok = set_blend(c, false) && c.set_stage_state(dx::kTssAlphaOp, dx::kTopDisable);
    return ok && c.draw_quad(sprite.first_vertex());
}

// Children always blend with texture alpha times diffuse alpha; a child with no texture is skipped
// rather than failing the draw.
bool CDXSpriteSet::render_children(CDXDrawContext& c, const CDXSprite& sprite) const {
    for (const auto& child : sprite.children()) {
        if (!child->texture.texture()) continue;
        // The children set every state they rely on, the vertex format and stream included: a
        // sprite's plug-in may have drawn just before with its own.
        if (!set_quad_states(c, child->texture.texture(), vertices_) || !set_blend(c, true) ||
            !c.set_stage_state(dx::kTssAlphaOp, dx::kTopModulate) ||
            !c.set_stage_state(dx::kTssAlphaArg1, dx::kTaTexture) ||
            !c.set_stage_state(dx::kTssAlphaArg2, dx::kTaDiffuse) || !c.draw_quad(child->first_vertex))
            return false;
    }
    return true;
}

// Drops the order before the mirrors it points into, and forgets the buffer's capacity as well,
// unlike device_lost.
void CDXSpriteSet::clear() {
    order_.clear();
    sprites_.clear();
    vertices_.release();
}

void CDXSpriteSet::device_lost() {
    for (auto& [record, sprite] : sprites_) sprite->release_textures();
    vertices_.release_device_object();
}

bool CDXSpriteSet::device_reset(IDirect3DDevice9* device, bool power_of_two) {
    bool ok = true;
    // Every sprite is tried even after one fails, because the call is evaluated before ok. The
    // buffer comes back at its former capacity but is not refilled here; only a later build writes
    // the vertices.
    for (auto& [record, sprite] : sprites_) ok = sprite->remake_textures(device, power_of_two) && ok;
    return vertices_.recreate(device) && ok;
}
