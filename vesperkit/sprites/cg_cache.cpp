/*
 * Keeps decoded CG surfaces in a list ordered by last use, holding one reference on each and
 * charging its cost against the capacity; find moves a hit to the newest end, and add appends and
 * then trims from the oldest end.
 */
#include "vesperkit/sprites/cg_cache.h"

#include <algorithm>

#include "platform/cp932_literal.h"
#include "vesperkit/base/error_message.h"

using namespace platform::literals;

CCGCache::CCGCache(ISurfaceFactory* factory, IGraph3* graph, uint32_t capacity_bytes)
    : factory_(factory), graph_(graph), capacity_(capacity_bytes) {}

CCGCache::~CCGCache() {
    // Returns the cache's own reference on each surface still held.
    for (Entry& entry : entries_) entry.surface->Release();
}

uint64_t CCGCache::cost_of(ISurface* surface) {
    const int64_t line = int64_t(surface->GetPitch()) + surface->GetAlphaPitch();
    const int64_t height = surface->GetHeight();
    // A non-positive line width or height costs 0; pitch 2560 plus alpha pitch 640 at height 480
    // costs 3200 × 480 = 1,536,000 bytes.
    return line > 0 && height > 0 ? uint64_t(line) * uint64_t(height) : 0;
}

ISurface* CCGCache::find(int number) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.number == number; });
    if (it == entries_.end()) return nullptr;
    entries_.splice(entries_.end(), entries_, it);  // now the newest
    it->surface->AddRef();
    return it->surface;
}

bool CCGCache::add(ISurface* surface, int number) {
    if (!surface) return false;
    if (std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.number == number; })) {
        ShowPlainMessageBox("%s", "ＣＧキャッシュへのサーフェス登録で、すでにＣＧが登録されていました"_cp932);
        return false;
    }
    // The cost is computed once here and subtracted unchanged on eviction, so total_ stays the sum
    // of the held entries.
    const uint64_t cost = cost_of(surface);
    entries_.push_back({number, surface, cost});
    surface->AddRef();
    total_ += cost;
    evict();
    return true;
}

void CCGCache::evict() {
    while (total_ > capacity_ && entries_.size() > 1) {
        Entry oldest = entries_.front();
        entries_.pop_front();
        total_ -= oldest.cost;
        oldest.surface->Release();
    }
}

std::vector<int> CCGCache::numbers() const {
    std::vector<int> out;
    for (const Entry& e : entries_) out.push_back(e.number);
    return out;
}
