/*
 * Caches glyph surfaces by GlyphKey and gives each caller its own reference. It also builds
 * CTextSurface glyphs that pair a pen position with a pooled surface. A surface is created and
 * rendered only on a miss, and the pool holds one reference per cached surface until it is
 * destroyed.
 */
#include "vesperkit/text/text_surface_pool.h"

#include "vesperkit/base/allocate.h"

using vesperkit::text::GlyphKey;

CTextSurfacePool::CTextSurfacePool(ISurfaceFactory* factory, std::unique_ptr<vesperkit::text::MaskSource> source)
    : factory_(factory), renderer_(std::move(source)) {}

CTextSurfacePool::~CTextSurfacePool() {
    for (auto& [key, surface] : glyphs_) surface->Release();
}

ISurface* CTextSurfacePool::GetGlyphSurface(char lead, char character, int size, int font, int weight,
                                            bool underline, bool strike_out, int r, int g, int b, int edge_r,
                                            int edge_g, int edge_b, int edge_left, int edge_top, int edge_right,
                                            int edge_bottom) {
    GlyphKey key;
    key.lead = int8_t(lead);
    key.character = int8_t(character);
    key.size = size;
    key.font = font;
    key.weight = weight;
    key.underline = underline;
    key.strike_out = strike_out;
    key.r = r, key.g = g, key.b = b;
    key.edge_r = edge_r, key.edge_g = edge_g, key.edge_b = edge_b;
    key.edge_left = edge_left, key.edge_top = edge_top, key.edge_right = edge_right, key.edge_bottom = edge_bottom;
    return Get(key);
}

// A cached key returns without rechecking. A miss first needs size 1..kMaxGlyphSize and each edge
// 0..kMaxEdgeWidth, or it returns null and caches nothing.
ISurface* CTextSurfacePool::Get(const GlyphKey& key) {
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) {
        it->second->AddRef();
        return it->second;
    }
    using vesperkit::text::kMaxEdgeWidth;
    if (key.size < 1 || key.size > vesperkit::text::kMaxGlyphSize) return nullptr;
    for (int edge : {key.edge_left, key.edge_top, key.edge_right, key.edge_bottom})
        if (edge < 0 || edge > kMaxEdgeWidth) return nullptr;
    if (!factory_) return nullptr;
    ISurface* surface = factory_->CreateWithAlpha(int(key.width()), int(key.height()), 32);
    if (!surface) return nullptr;
    // A render failure releases the new surface so that nothing half-drawn is cached.
    if (!renderer_.Render(key, surface)) {
        surface->Release();
        return nullptr;
    }
    try {
        glyphs_.emplace(key, surface);
    } catch (...) {
        surface->Release();
        return nullptr;
    }
    // One reference stays in the pool and the added one goes to the caller.
    surface->AddRef();
    return surface;
}

// The glyph takes the pool's reference, which is returned if the glyph cannot be allocated.
CTextSurface* CTextSurface::Create(int pen_x, int pen_y, const GlyphKey& key, CTextSurfacePool& pool) {
    ISurface* surface = pool.Get(key);
    if (!surface) return nullptr;
    auto* glyph = vesperkit::allocate<CTextSurface>("CTextSurface", pen_x, pen_y, key, surface);
    if (!glyph) surface->Release();
    return glyph;
}

// The moved glyph shares the surface through an extra reference, so the old and new glyphs each
// own one. For example, pen_x INT_MAX plus 1 wraps to INT_MIN.
CTextSurface* CTextSurface::MovedBy(int dx, int dy) const {
    // Sums in 64 bits, wrapped to 32 as the pen's int would wrap.
    const int x = int(uint32_t(int64_t(pen_x_) + dx)), y = int(uint32_t(int64_t(pen_y_) + dy));
    surface_->AddRef();
    auto* glyph = vesperkit::allocate<CTextSurface>("CTextSurface", x, y, key_, surface_);
    if (!glyph) surface_->Release();
    return glyph;
}

// Each glyph releases the single surface reference it was given.
CTextSurface::~CTextSurface() { surface_->Release(); }
