/*
 * Keeps numbered sprite records in an ordered map, and the table holds one reference to each,
 * which erase, clear and the destructor give back. assign_snapshot_of builds a complete set of
 * clones before touching this table, so a failure part-way leaves the old contents in place.
 */
#include "vesperkit/sprites/sprite_table.h"

#include <cstdint>

#include "vesperkit/base/allocate.h"

CSpriteTable::~CSpriteTable() {
    clear();
    set_wallpaper(nullptr);
}

void CSpriteTable::set_services(ISurfaceFactory* factory, IGraph3* graph) {
    factory_ = factory;
    graph_ = graph;
}

CSprite* CSpriteTable::find(int number) const {
    auto it = records_.find(number);
    return it == records_.end() ? nullptr : it->second;
}

CSprite* CSpriteTable::find_or_create(int number) {
    if (CSprite* found = find(number)) return found;
    // A new record starts with one reference, which the table keeps; if the map insert throws,
    // that reference is released so the record does not leak.
    CSprite* record = vesperkit::allocate<CSprite>("CSprite", number, factory_, graph_);
    if (!record) return nullptr;
    try {
        records_.emplace(number, record);
    } catch (...) {
        record->Release();
        return nullptr;
    }
    return record;
}

bool CSpriteTable::erase(int number) {
    auto it = records_.find(number);
    if (it == records_.end()) return false;
    CSprite* record = it->second;
    // The entry leaves the map before the release, so the map never holds a released record.
    records_.erase(it);
    record->Release();
    return true;
}

void CSpriteTable::clear() {
    // The map is emptied before any release, so records_ never holds a released pointer.
    Records records;
    records.swap(records_);
    for (auto& [number, record] : records) record->Release();
}

int CSpriteTable::max_z() const {
    // Starting from the first record's z rather than 0 gives the true maximum when all z values
    // are negative: z -5 and -2 give -2.
    if (records_.empty()) return 0;
    int z = records_.begin()->second->z();
    for (const auto& [number, record] : records_)
        if (record->z() > z) z = record->z();
    return z;
}

// With 5, 6 and 8 used, a walk from 5 gives 7, and a walk from 7 gives 7.
int CSpriteTable::first_unused_from(int number) const {
    // Unsigned steps wrap from the largest int to the smallest without overflow; the table cannot
    // hold every number, so the walk ends.
    auto candidate = static_cast<uint32_t>(number);
    while (records_.count(static_cast<int>(candidate))) ++candidate;
    return static_cast<int>(candidate);
}

void CSpriteTable::set_wallpaper(ISurface* surface) {
    if (wallpaper_) wallpaper_->Release();
    wallpaper_ = surface;
}

bool CSpriteTable::assign_snapshot_of(const CSpriteTable& other) {
    if (&other == this) return true;
    Records copies;
    bool complete = true;
    for (const auto& [number, record] : other.records_) {
        CSprite* copy = record->clone();
        if (!copy) {
            complete = false;
            break;
        }
        try {
            copies.emplace(number, copy);
        } catch (...) {
            copy->Release();
            complete = false;
            break;
        }
    }
    if (!complete) {
        for (auto& [number, copy] : copies) copy->Release();
        return false;
    }
    clear();
    records_.swap(copies);
    // The AddRef gives this table its own wallpaper reference and comes before set_wallpaper
    // releases the old one, so when both tables already hold the same surface it is not freed in
    // between.
    if (other.wallpaper_) other.wallpaper_->AddRef();
    set_wallpaper(other.wallpaper_);
    wallpaper_color_ = other.wallpaper_color_;
    // Records made later in this table then copy their images through the same services as the
    // source.
    factory_ = other.factory_;
    graph_ = other.graph_;
    return true;
}
