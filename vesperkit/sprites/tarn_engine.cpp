#include "vesperkit/sprites/tarn_engine.h"

#include "interfaces/binding.h"
#include "interfaces/guids.h"
#include "platform/cp932_literal.h"
#include "vesperkit/base/allocate.h"
#include "vesperkit/base/error_message.h"
#include "vesperkit/text/text_system.h"

using namespace platform::literals;

namespace {
template <class T>
T* keep(T* service) {
    if (service) service->AddRef();
    return service;
}
}  // namespace

bool CTarnEngine::InitOld(void*, void*, void*, void*, void*, void*, void*, void*) {
    return ShowPlainMessageBox("%s", "CTarnEngine::Init()はこのバージョンでは未対応です。"_cp932);
}

bool CTarnEngine::Init(IMainSurface* main_surface, IUngild* decoder, IVLTFile* cg, IGraph3* graph,
                       ISurfaceFactory* factory, IDrawPluginDrawer* drawer, IDrawText2* draw_text, ITimer* timer,
                       uint32_t cg_cache_bytes, bool debug_mode) {
    main_surface_ = keep(main_surface);
    decoder_ = keep(decoder);
    cg_ = keep(cg);
    graph_ = keep(graph);
    factory_ = keep(factory);
    drawer_ = keep(drawer);
    draw_text_ = keep(draw_text);
    timer_ = keep(timer);
    debug_mode_ = debug_mode;
    // The host library is bound once per process and kept: the host never unloads it.
    static IHostcore* const host_library = interfaces::bind_host_library();
    hostcore_ = host_library;
    if (host_library)
        after_present_ = static_cast<IAfterPresent*>(host_library->GetInterface(IID_IAfterPresent));

    cg_cache_ = vesperkit::allocate<CCGCache>("CCGCache", factory_, graph_, cg_cache_bytes);
    if (!cg_cache_) return false;
    if (debug_mode_) debug_cg_files_.take();
    cg_loader_.init(cg_, decoder_, factory_, cg_cache_, &debug_cg_files_);

    if (!main_surface_) return false;
    sprites_.init(factory_, graph_, main_surface_->GetWidth(), main_surface_->GetHeight());
    transitions_.Init(factory_, graph_, main_surface_->GetWidth(), main_surface_->GetHeight(),
                      vesperkit::util::library_random());
    text_ = vesperkit::text::TextSystem::Create(factory_, graph_, draw_text_);
    if (!text_) return false;
    frame_rate_.reset(timer_);
    return true;
}

CTarnEngine::~CTarnEngine() {
    // The view mirrors sprite records and textures made from their images: it goes first.
    leave_direct3d();
    // A running transition is ended first; its scene surfaces go before the factory that made them.
    transitions_.Reset();
    // Sprites first: their images may be shared with the cache, which goes next, and their
    // characters hold glyphs of the text system's pool.
    sprites_.clear();
    text_.reset();
    cg_loader_.init(nullptr, nullptr, nullptr, nullptr, nullptr);
    interfaces::release(cg_cache_);
    interfaces::release(timer_);
    interfaces::release(draw_text_);
    interfaces::release(drawer_);
    interfaces::release(factory_);
    interfaces::release(graph_);
    interfaces::release(cg_);
    interfaces::release(decoder_);
    interfaces::release(main_surface_);
}

bool CTarnEngine::give(int sprite, ISurface* surface) {
    CSprite* record = find_or_create(sprite);
    if (!record) {
        surface->Release();
        return false;
    }
    record->set_surface(surface);
    return true;
}

ISurface* CTarnEngine::make_screen_surface() {
    if (!factory_ || !main_surface_) return nullptr;
    return factory_->Create(screen_width(), screen_height(), main_surface_->GetBitsPerPixel());
}
