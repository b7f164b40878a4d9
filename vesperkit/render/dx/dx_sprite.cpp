/*
 * Keeps a device-side copy of one sprite record in step with it. update compares the record's
 * surface, glyph pieces and draw plug-in with those held, and swaps references only after a
 * replacement texture has been made; it also copies the plain drawing properties. update_children
 * reuses the child list by position, growing it as glyph surfaces appear and trimming it to the
 * number used. release_textures and remake_textures are a pair for device loss and reset: the
 * first drops only device textures, and the second rebuilds them from the surface and piece
 * references that were kept.
 */
#include "vesperkit/render/dx/dx_sprite.h"

#include <new>

#include "platform/cp932_literal.h"
#include "vesperkit/base/error_message.h"

using namespace platform::literals;

CDXSprite::CDXSprite(CSprite* record) : record_(record) { record_->AddRef(); }

// Releases every reference taken by the constructor and update: each child's piece through that
// child's destructor, then the texture, the plug-in and the surface, and the record last.
CDXSprite::~CDXSprite() {
    children_.clear();
    texture_.release();
    if (plugin_) plugin_->Release();
    if (surface_) surface_->Release();
    record_->Release();
}

bool CDXSprite::update(IDirect3DDevice9* device, bool power_of_two) {
    ISurface* surface = record_->surface();
    // A texture lost to a failed remake is made again even though the surface stayed.
    if (surface != surface_ || (surface && !texture_.texture())) {
        if (!texture_.set_from_surface(device, surface, power_of_two)) {
            ShowPlainMessageBox("%s", "Direct3Dスプライトのテクスチャ作成に失敗しました"_cp932);
            return false;
        }
        // AddRef comes before Release because a texture-only remake reaches this point with
        // surface equal to surface_, and the count must not drop to zero in between.
        if (surface) surface->AddRef();
        if (surface_) surface_->Release();
        surface_ = surface;
    }
    // The geometry is copied before update_children, which places each child relative to x_ and
    // y_.
    x_ = record_->x(), y_ = record_->y();
    width_ = record_->width(), height_ = record_->height();
    blend_rate_ = record_->blend_rate(), brightness_ = record_->brightness();
    has_alpha_ = record_->has_alpha_map();
    if (!update_children(device, power_of_two)) {
        ShowPlainMessageBox("%s", "Direct3Dテキストスプライトの作成に失敗しました"_cp932);
        return false;
    }
    IDXPlugin* plugin = static_cast<IDXPlugin*>(record_->draw_plugin());
    if (plugin != plugin_) {
        if (plugin) plugin->AddRef();
        if (plugin_) plugin_->Release();
        plugin_ = plugin;
    }
    z_ = record_->z();
    shown_ = record_->show();
    custom_ = record_->custom();
    return true;
}

bool CDXSprite::update_children(IDirect3DDevice9* device, bool power_of_two) {
    size_t used = 0;
    for (IInterface* glyph : record_->glyphs()) {
        auto* piece = static_cast<ITextSurface*>(glyph);
        ISurface* image = piece ? piece->GetSurface() : nullptr;
        if (!image) continue;
        // A slot is added only when every existing child is already in use, so a sprite whose
        // glyph count stays the same keeps its children and their textures.
        if (used == children_.size()) {
            auto child = std::unique_ptr<CDXSpriteChild>(new (std::nothrow) CDXSpriteChild);
            if (!child) return false;
            children_.push_back(std::move(child));
        }
        CDXSpriteChild& child = *children_[used++];
        if (child.piece != piece || !child.texture.texture()) {
            if (!child.texture.set_from_surface(device, image, power_of_two)) return false;
            piece->AddRef();
            if (child.piece) child.piece->Release();
            child.piece = piece;
        }
        // The position follows the sprite and the piece's pen on every build: either may have
        // moved while the character itself stayed the same.
        child.x = x_ + piece->GetPenX() - piece->GetEdgeLeft();
        child.y = y_ + piece->GetPenY() - piece->GetEdgeTop();
        child.width = image->GetWidth();
        child.height = image->GetHeight();
    }
    // Drops the surplus: 5 children held and 3 glyphs with surfaces this time leaves 3. Glyphs
    // without a surface take no slot.
    children_.resize(used);
    return true;
}

void CDXSprite::release_textures() {
    texture_.release();
    for (auto& child : children_) child->texture.release();
}

bool CDXSprite::remake_textures(IDirect3DDevice9* device, bool power_of_two) {
    bool ok = texture_.set_from_surface(device, surface_, power_of_two);
    for (auto& child : children_)
        ok = child->texture.set_from_surface(device, child->piece->GetSurface(), power_of_two) && ok;
    return ok;
}
