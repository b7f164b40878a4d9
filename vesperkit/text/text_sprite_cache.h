#pragma once
// CTextSpriteCache: rendered text-sprite images by (look, text), trimmed least recently used first
// from 16 MiB of pixels down to 8 MiB. Sprites hold their own references, so a trimmed image lives
// on where it is shown.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "vesperkit/text/text_sprite_renderer.h"

namespace vesperkit::text {

class CTextSpriteCache {
public:
    static constexpr int64_t kHighWater = 16 * 1024 * 1024;  // bytes of pixels, 4 per pixel
    static constexpr int64_t kLowWater = 8 * 1024 * 1024;

    CTextSpriteCache(ISurfaceFactory* factory, IGraph3* graph, std::unique_ptr<MaskSource> source)
        : renderer_(factory, graph, std::move(source)) {}
    ~CTextSpriteCache();
    CTextSpriteCache(const CTextSpriteCache&) = delete;
    CTextSpriteCache& operator=(const CTextSpriteCache&) = delete;

    // The image of text in the look, one reference for the caller; null when it cannot be drawn.
    ISurface* Get(const CharSpriteProperty& look, const std::string& text);

    int64_t total_bytes() const { return total_; }
    size_t entries() const { return entries_.size(); }
    const CTextSpriteRenderer& renderer() const { return renderer_; }

private:
    struct Entry {
        ISurface* surface;  // one reference
        uint64_t stamp;     // 64 bits: a long session never wraps it into the wrong order
    };
    void trim();

    CTextSpriteRenderer renderer_;
    std::map<std::pair<CharSpriteProperty, std::string>, Entry> entries_;
    uint64_t counter_ = 0;
    int64_t total_ = 0;
};

}  // namespace vesperkit::text
