/*
 * Builds the engine's text services and puts rendered images on sprites. Create checks the
 * borrowed services, builds the system, and refuses it when the glyph pool is missing. The
 * constructor calls make_source twice, so the pool and the text-sprite cache each get a mask
 * source of their own. SetTextSprite and SetDashSprite render through the cache or the dash
 * renderer in the current property_ look, then hand the result to give.
 */
#include "vesperkit/text/text_system.h"

#include <new>

#include "vesperkit/base/allocate.h"

namespace vesperkit::text {

std::unique_ptr<TextSystem> TextSystem::Create(ISurfaceFactory* factory, IGraph3* graph, IDrawText2* style,
                                               MaskSourceMaker make_source) {
    if (!factory || !style || !make_source) return nullptr;
    std::unique_ptr<TextSystem> system(
        vesperkit::allocate<TextSystem>("TextSystem", factory, graph, style, make_source));
    // The pool is the one member made through a separate allocation, so a null pool_ means the
    // system cannot serve typed text and is refused as a whole.
    if (!system || !system->pool_) return nullptr;
    return system;
}

TextSystem::TextSystem(ISurfaceFactory* factory, IGraph3* graph, IDrawText2* style, MaskSourceMaker make_source)
    : style_(style),
      pool_(vesperkit::allocate<CTextSurfacePool>("CTextSurfacePool", factory, make_source())),
      cache_(factory, graph, make_source()),
      dash_(factory, graph) {}

TextSystem::~TextSystem() {
    // The pool is reference counted. The system holds one reference and drops it here instead of
    // deleting the pool.
    if (pool_) pool_->Release();
}

bool TextSystem::give(CSpriteTable& table, int sprite, ISurface* surface) {
    // A null image means nothing could be drawn, so the sprite is neither created nor changed.
    if (!surface) return false;
    CSprite* s = table.find_or_create(sprite);
    // The image arrives with one reference that give takes over. Without a sprite to receive it,
    // the reference is released here so it is not lost.
    if (!s) {
        surface->Release();
        return false;
    }
    s->set_surface(surface);
    return true;
}

bool TextSystem::SetTextSprite(CSpriteTable& table, int sprite, const std::string& text) {
    return give(table, sprite, cache_.Get(property_, text));
}

bool TextSystem::SetDashSprite(CSpriteTable& table, int sprite, int width, int height) {
    return give(table, sprite, dash_.Render(property_, width, height));
}

}  // namespace vesperkit::text
