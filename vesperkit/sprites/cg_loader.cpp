/*
 * Turns a CG number into a surface: the cache, then a debug replacement, then the link file and
 * decoder, with every newly made surface handed to the cache. load answers null until init gives
 * it a cache. An entry that exists but will not decode is tried twice per round before a
 * retry/cancel box; cancel records the number so later loads return null without asking.
 */
#include "vesperkit/sprites/cg_loader.h"

#include <cstdio>

#include "platform/cp932_literal.h"
#include "platform/message_box.h"

using namespace platform::literals;

namespace vesperkit::sprites {

void CgLoader::init(IVLTFile* cg, IUngild* decoder, ISurfaceFactory* factory, CCGCache* cache,
                    const DebugCgFiles* debug) {
    cg_ = cg;
    decoder_ = decoder;
    factory_ = factory;
    cache_ = cache;
    debug_ = debug;
}

ISurface* CgLoader::keep(ISurface* surface, int number) {
    // The surface is returned whether or not add kept it.
    cache_->add(surface, number);
    return surface;
}

CgLoader::Outcome CgLoader::load_entry(int number, ISurface*& surface) {
    surface = nullptr;
    if (!cg_) return Outcome::kMissing;
    IMemory* entry = cg_->Load(number);
    if (!entry) entry = cg_->Load(number);  // archives on slow media sometimes fail once
    if (!entry) return Outcome::kMissing;
    const void* bytes = entry->GetBuffer();
    const int size = entry->GetSize();
    if (decoder_ && bytes && size > 0) surface = decoder_->Decode(bytes, size);
    // The entry is released whether or not it decoded.
    entry->Release();
    return surface ? Outcome::kSurface : Outcome::kUndecodable;
}

ISurface* CgLoader::load(int number) {
    if (!cache_) return nullptr;
    if (ISurface* cached = cache_->find(number)) return cached;
    if (debug_ && debug_->enabled())
        if (ISurface* replacement = debug_->load(number, decoder_, factory_)) return keep(replacement, number);

    for (;;) {
        // Two attempts per round, each of which asks the link file up to twice.
        for (int attempt = 0; attempt < 2; ++attempt) {
            ISurface* surface = nullptr;
            switch (load_entry(number, surface)) {
            case Outcome::kSurface: return keep(surface, number);
            case Outcome::kMissing: return nullptr;  // a missing CG is silent
            case Outcome::kUndecodable: break;
            }
        }
        if (dismissed(number)) return nullptr;
        char text[16384];
        std::snprintf(text, sizeof text, "%d番のCGのロードに失敗しました。"_cp932, number);
        platform::MessageBoxRequest box;
        box.has_title = true;
        box.title = "CGﾛｰﾄﾞｴﾗｰ - TarnEngineDX.dll"_cp932;
        box.text = text;
        box.buttons = platform::MessageBoxButtons::kRetryCancel;
        // Retry starts a new round of two attempts; any other answer records the number.
        if (platform::message_box(box) == platform::MessageBoxAnswer::kRetry) continue;
        dismissed_.insert(number);
        return nullptr;
    }
}

}  // namespace vesperkit::sprites
