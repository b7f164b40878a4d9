#pragma once
// CTextSurfacePool: every glyph rendered once per look and shared. The map holds one reference to
// each glyph surface until the pool goes.
#include <map>
#include <memory>

#include "interfaces/surface_factory.h"
#include "interfaces/text_surface.h"
#include "vesperkit/base/ref_counted.h"
#include "vesperkit/text/glyph_key.h"
#include "vesperkit/text/glyph_renderer.h"

class CTextSurfacePool final : public vesperkit::RefCounted<ITextSurfacePool> {
public:
    // The factory is borrowed; it must outlive the pool.
    CTextSurfacePool(ISurfaceFactory* factory, std::unique_ptr<vesperkit::text::MaskSource> source);

    ISurface* GetGlyphSurface(char lead, char character, int size, int font, int weight, bool underline,
                              bool strike_out, int r, int g, int b, int edge_r, int edge_g, int edge_b, int edge_left,
                              int edge_top, int edge_right, int edge_bottom) override;
    // The same with a key; null when the size is outside 1-512, the surface cannot be made or the
    // character cannot be rendered. Failures are not cached, so the glyph is tried again next time.
    ISurface* Get(const vesperkit::text::GlyphKey& key);

    size_t cached() const { return glyphs_.size(); }

protected:
    ~CTextSurfacePool() override;

private:
    ISurfaceFactory* factory_;
    vesperkit::text::CGlyphRenderer renderer_;
    std::map<vesperkit::text::GlyphKey, ISurface*> glyphs_;
};

// One drawn character of a sprite: where the pen stood, the look, and the shared glyph surface.
class CTextSurface final : public vesperkit::RefCounted<ITextSurface> {
public:
    // Asks the pool for the glyph; null when there is none (the character is then not drawn).
    static CTextSurface* Create(int pen_x, int pen_y, const vesperkit::text::GlyphKey& key, CTextSurfacePool& pool);
    // A copy at another pen position that shares the glyph surface.
    CTextSurface* MovedBy(int dx, int dy) const;

    int GetPenX() override { return pen_x_; }
    int GetPenY() override { return pen_y_; }
    int GetRed() override { return key_.r; }
    int GetGreen() override { return key_.g; }
    int GetBlue() override { return key_.b; }
    ISurface* GetSurface() override { return surface_; }
    int GetEdgeLeft() override { return key_.edge_left; }
    int GetEdgeTop() override { return key_.edge_top; }

    const vesperkit::text::GlyphKey& key() const { return key_; }

    CTextSurface(int pen_x, int pen_y, const vesperkit::text::GlyphKey& key, ISurface* surface)
        : pen_x_(pen_x), pen_y_(pen_y), key_(key), surface_(surface) {}

protected:
    ~CTextSurface() override;

private:
    int pen_x_, pen_y_;
    vesperkit::text::GlyphKey key_;
    ISurface* surface_;  // one reference
};
