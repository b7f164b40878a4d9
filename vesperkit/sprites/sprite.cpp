/*
 * Holds a sprite's surface, glyphs and draw plug-in by reference, copies the surface on first
 * write when it is shared, and clones all three by adding references.
 */
#include "vesperkit/sprites/sprite.h"

#include "vesperkit/base/allocate.h"
#include "vesperkit/sprites/surface_copy.h"

CSprite::CSprite(int number, ISurfaceFactory* factory, IGraph3* graph)
    : factory_(factory), graph_(graph), number_(number) {}

CSprite::~CSprite() {
    if (draw_plugin_) draw_plugin_->Release();
    if (surface_) surface_->Release();
    for (IInterface* glyph : glyphs_)
        if (glyph) glyph->Release();
}

// Takes over the caller's reference and refreshes the cached size and flags; a null surface sets
// them to 0 and false.
void CSprite::set_surface(ISurface* surface) {
    if (surface_) surface_->Release();
    surface_ = surface;
    has_pixel_ = surface && surface->HasPixel();
    has_alpha_map_ = surface && surface->HasAlphaMap();
    width_ = surface ? surface->GetWidth() : 0;
    height_ = surface ? surface->GetHeight() : 0;
}

ISurface* CSprite::surface_for_writing() {
    if (!surface_) return nullptr;
    if (!vesperkit::sprites::is_shared(surface_)) return surface_;
    // Copy-on-write: the copy replaces the shared surface, and set_surface returns the sprite's
    // reference on the old one.
    ISurface* copy = vesperkit::sprites::copy_surface(surface_, factory_, graph_);
    if (!copy) return nullptr;
    set_surface(copy);
    return copy;
}

CSprite* CSprite::clone() const {
    auto* copy = vesperkit::allocate<CSprite>("CSprite", number_, factory_, graph_);
    if (!copy) return nullptr;
    // Reserving first means the push_backs below cannot reallocate, so no reference is added
    // before the last step that can throw.
    try {
        copy->glyphs_.reserve(glyphs_.size());
    } catch (...) {
        copy->Release();
        return nullptr;
    }
    // set_surface takes over a reference, so one is added here for the clone.
    if (surface_) surface_->AddRef();
    copy->set_surface(surface_);
    copy->x_ = x_;
    copy->y_ = y_;
    copy->z_ = z_;
    copy->blend_rate_ = blend_rate_;
    copy->brightness_ = brightness_;
    copy->show_ = show_;
    copy->draw_method_ = draw_method_;
    copy->custom_ = custom_;
    for (IInterface* glyph : glyphs_) {
        if (glyph) glyph->AddRef();
        copy->glyphs_.push_back(glyph);
    }
    copy->text_ = text_;
    if (draw_plugin_) draw_plugin_->AddRef();
    copy->draw_plugin_ = draw_plugin_;
    return copy;
}

void CSprite::set_draw_plugin(IInterface* plugin) {
    if (draw_plugin_) draw_plugin_->Release();
    draw_plugin_ = plugin;
}
