#pragma once
// Everything the engine keeps for text, owned by the facade: the glyph pool for typed text, the
// engine-wide look of text sprites with their cache and the dash renderer. Made once when the
// facade starts and released with it.
#include <memory>
#include <string>

#include "interfaces/draw_text.h"
#include "interfaces/graph.h"
#include "interfaces/surface_factory.h"
#include "vesperkit/sprites/sprite_table.h"
#include "vesperkit/text/char_sprite_property.h"
#include "vesperkit/text/sprite_text.h"
#include "vesperkit/text/text_sprite_cache.h"
#include "vesperkit/text/text_surface_pool.h"

namespace vesperkit::text {

// Makes the mask sources of the renderers; the platform's text layer unless a test gives its own.
using MaskSourceMaker = std::unique_ptr<MaskSource> (*)();

class TextSystem {
public:
    // The services are borrowed and must outlive the system; style is the engine's text style.
    // Null when memory runs out.
    static std::unique_ptr<TextSystem> Create(ISurfaceFactory* factory, IGraph3* graph, IDrawText2* style,
                                              MaskSourceMaker make_source = make_platform_mask_source);
    TextSystem(ISurfaceFactory* factory, IGraph3* graph, IDrawText2* style, MaskSourceMaker make_source);
    ~TextSystem();
    TextSystem(const TextSystem&) = delete;
    TextSystem& operator=(const TextSystem&) = delete;

    // The typed-text operations on a table.
    SpriteText on(CSpriteTable& table) { return SpriteText{table, pool_, style_}; }
    CTextSurfacePool* pool() const { return pool_; }

    CharSpriteProperty& property() { return property_; }
    // Gives the sprite an image of text (first character) or a dash bar in the current look. False,
    // with the sprite's image unchanged, when nothing can be drawn; the sprite is made when absent.
    bool SetTextSprite(CSpriteTable& table, int sprite, const std::string& text);
    bool SetDashSprite(CSpriteTable& table, int sprite, int width, int height);
    CTextSpriteCache& cache() { return cache_; }

private:
    bool give(CSpriteTable& table, int sprite, ISurface* surface);

    IDrawText2* style_;
    CTextSurfacePool* pool_;  // one reference
    CharSpriteProperty property_;
    CTextSpriteCache cache_;
    CDashSpriteRenderer dash_;
};

}  // namespace vesperkit::text
