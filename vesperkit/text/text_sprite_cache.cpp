/*
 * Caches rendered text-sprite surfaces keyed by look and text, each stamped from a rising counter.
 * The byte total is counted as width × height × 4. Get trims before it looks up, so the total may
 * rise above the high-water mark until the next call.
 */
#include "vesperkit/text/text_sprite_cache.h"

#include <algorithm>
#include <vector>

namespace vesperkit::text {
namespace {
int64_t bytes_of(ISurface* s) { return int64_t(s->GetWidth()) * s->GetHeight() * 4; }
}  // namespace

CTextSpriteCache::~CTextSpriteCache() {
    for (auto& [key, entry] : entries_) entry.surface->Release();
}

// At or above the high-water mark, releases entries oldest stamp first until the total falls below
// the low-water mark.
void CTextSpriteCache::trim() {
    if (total_ < kHighWater) return;
    std::vector<decltype(entries_)::iterator> order;
    order.reserve(entries_.size());
    for (auto it = entries_.begin(); it != entries_.end(); ++it) order.push_back(it);
    // Erasing one map entry leaves iterators to the other entries valid, so the sorted list can be
    // walked while erasing.
    std::sort(order.begin(), order.end(), [](auto a, auto b) { return a->second.stamp < b->second.stamp; });
    for (auto it : order) {
        if (total_ < kLowWater) break;
        total_ -= bytes_of(it->second.surface);
        it->second.surface->Release();
        entries_.erase(it);
    }
}

ISurface* CTextSpriteCache::Get(const CharSpriteProperty& look, const std::string& text) {
    trim();
    auto key = std::make_pair(look, text);
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.stamp = counter_++;
        // The caller gets its own reference, and the cache keeps the one it holds.
        it->second.surface->AddRef();
        return it->second.surface;
    }
    ISurface* surface = renderer_.Render(look, text);
    if (!surface) return nullptr;
    try {
        // On a failed insert the surface is released, and the counter and total stay unchanged.
        entries_.emplace(std::move(key), Entry{surface, counter_});
    } catch (...) {
        surface->Release();
        return nullptr;
    }
    ++counter_;
    total_ += bytes_of(surface);
    surface->AddRef();
    return surface;
}

}  // namespace vesperkit::text
