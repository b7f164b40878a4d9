#pragma once
// The engine facade: the one object through which every sprite, CG, text, transition and view
// operation reaches the engine, and which other plug-ins receive from GetInterface.
#include <cstdint>
#include <memory>

#include "interfaces/draw_plugin.h"
#include "interfaces/draw_text.h"
#include "interfaces/graph.h"
#include "interfaces/host.h"
#include "interfaces/image_codec.h"
#include "interfaces/link_file.h"
#include "interfaces/surface_factory.h"
#include "interfaces/tarn_engine.h"
#include "vesperkit/adv/char_sprite_manager.h"
#include "vesperkit/adv/multi_sprite_model.h"
#include "vesperkit/adv/multi_sprite_view.h"
#include "vesperkit/base/ref_counted.h"
#include "vesperkit/render/dx/d3d_plugin_manager.h"
#include "vesperkit/render/dx/dx_plugin.h"
#include "vesperkit/render/dx/dx_view.h"
#include "vesperkit/sprites/frame_rate.h"
#include "vesperkit/sprites/cg_cache.h"
#include "vesperkit/sprites/compositor.h"
#include "vesperkit/sprites/cg_loader.h"
#include "vesperkit/sprites/debug_cg_files.h"
#include "vesperkit/sprites/sprite_manager.h"
#include "vesperkit/text/sprite_text.h"
#include "vesperkit/text/text_system.h"
#include "vesperkit/transitions/transitions.h"

class CTarnEngine : public vesperkit::RefCounted<ITarnEngine> {
public:
    bool InitOld(void*, void*, void*, void*, void*, void*, void*, void*) override;
    bool DrawFrame() override;
    bool ComposeOnto(ISurface* target) override;
    bool DrawFrameAgain() override { return DrawFrame(); }

    // Takes a reference on each borrowed service, binds the presentation hook through the host
    // library, makes the CG cache (capacity in bytes), lists the debug CG folders in debug mode and
    // sizes the sprite manager to the main surface. False when a piece the facade cannot work
    // without is missing.
    bool Init(IMainSurface* main_surface, IUngild* decoder, IVLTFile* cg, IGraph3* graph, ISurfaceFactory* factory,
              IDrawPluginDrawer* drawer, IDrawText2* draw_text, ITimer* timer, uint32_t cg_cache_bytes,
              bool debug_mode);

    bool SetWallpaperCG(int cg) override;
    bool SetWallpaperColor(int r, int g, int b) override;
    bool SetWallpaperSprite(int sprite) override;
    bool GetWallpaperSprite(int sprite) override;
    bool IsUsing(int sprite) override;
    int GetUnuseNum(int first) override;
    int GetMaxZ() override;
    bool SetCG(int sprite, int cg) override;
    bool SetCGFromFile(int sprite, const char* script_path) override;
    bool SaveCG(int sprite, const char* script_path, IImageEncoder* encoder) override;
    bool Create(int sprite, int width, int height, int r, int g, int b, int blend) override;
    bool CreatePixelOnly(int sprite, int width, int height) override;
    bool CreateCustom(int sprite) override;
    bool Delete(int sprite) override;
    ISurface* GetSurfaceForWriting(int sprite) override;
    void Reserved5(int, int, int, int, int) override {}
    // Text typed into sprites, in the current style of the text-drawing object.
    void DrawChar(int sprite, int lead_byte, int byte, int edge_left, int edge_top, int edge_right, int edge_bottom,
                  int edge_r, int edge_g, int edge_b) override;
    bool TextClear(int sprite) override;
    bool TextCopy(int destination, int source) override;
    bool TextScroll(int sprite, int dx, int dy) override;
    bool TextHome(int sprite, int text_size) override;
    bool TextNewLine(int sprite, int text_size) override;
    bool TextBackSpace(int sprite) override;
    bool SetTextHome(int sprite, int x, int y) override;
    int GetTextHomeX(int sprite) override;
    int GetTextHomeY(int sprite) override;
    bool SetTextPos(int sprite, int x, int y) override;
    int GetTextPosX(int sprite) override;
    int GetTextPosY(int sprite) override;
    bool SetTextLineSpace(int sprite, int pixels) override;
    bool SetTextCharSpace(int sprite, int pixels) override;
    int GetTextLineSpace(int sprite) override;
    int GetTextCharSpace(int sprite) override;
    int GetPosX(int sprite) override;
    int GetPosY(int sprite) override;
    int GetZ(int sprite) override;
    int GetWidth(int sprite) override;
    int GetHeight(int sprite) override;
    int GetBlendRate(int sprite) override;
    bool GetShow(int sprite) override;
    int GetDrawMethod(int sprite) override;
    bool SetPos(int sprite, int x, int y) override;
    bool SetX(int sprite, int x) override;
    bool SetY(int sprite, int y) override;
    bool SetZ(int sprite, int z) override;
    bool SetBlendRate(int sprite, int rate) override;
    bool SetShow(int sprite, bool show) override;
    bool SetDrawMethod(int sprite, int method) override;
    int Enum(IIntArray* numbers) override;
    int GetTextSurfaceCount(int sprite) override;
    ITextSurface* GetTextSurface(int sprite, int index) override;
    int GetAMapValue(int sprite, int x, int y) override;
    bool GetPixelValue(int sprite, int x, int y, int* r, int* g, int* b) override;
    bool SetBrightness(int sprite, int brightness) override;
    int GetBrightness(int sprite) override;
    bool CreateCopy(int destination, int source) override;
    // Transitions in the view mode's manager: software in mode 0, the device's in mode 1.
    bool TransBegin(int number) override;
    bool TransUpdate(float rate) override;
    bool TransEnd() override;
    // 0: software composition; 1: the Direct3D view, registered with the host's plug-in host. Any
    // other value is refused before anything is torn down; a failed switch keeps the mode.
    bool SetViewMode(int mode) override;
    int GetViewMode() override { return view_mode_; }
    ISurface* GetStoredSurface(int sprite) override;
    IDrawD3DPluginManager* GetDrawD3DPluginManager() override {
        d3d_plugins_.AddRef();
        return &d3d_plugins_;
    }
    bool GetUsePower2Texture() override { return use_power2_texture_; }
    void SetUsePower2Texture(bool on) override { use_power2_texture_ = on; }
    int Reserved0() override { return 0; }
    void Reserved1(int) override {}
    bool DeleteAll() override;

    // CG queries that scripts reach past the table. is_cg_exist: the "cg" link file has the entry, or
    // (debug mode) a replacement file does. get_cg_metrics: decodes the entry afresh, leaving the cache
    // alone, into width, height, bits per pixel, pixel line bytes, alpha line bytes, has pixels,
    // has alpha map.
    bool is_cg_exist(int cg);
    bool get_cg_metrics(int cg, int (&metrics)[7]);

    // Frame rate and fill figures of the frame loop.
    FrameRateCounter& frame_rate() { return frame_rate_; }
    uint8_t show_frame_rate() const { return show_frame_rate_; }  // the byte FPS_SetShow stored
    void set_show_frame_rate(uint8_t show) { show_frame_rate_ = show; }
    const vesperkit::sprites::FillCounters& fill_counters() const { return fill_; }
    int view_mode() const { return view_mode_; }
    // Where the software composition places the whole scene; the Direct3D view ignores it.
    void set_view_offset(int x, int y) {
        view_x_ = x;
        view_y_ = y;
    }
    // Turning the kept previous view off empties it, so a transition then starts from the
    // wallpaper colour alone.
    void set_keep_previous_view(bool on);
    bool keep_previous_view() const { return keep_previous_view_; }

    // The Direct3D view of mode 1, and the engine's draw plug-in while it is registered.
    CDXView& dx_view() { return dx_view_; }
    CDXPlugin* dx_plugin() const { return dx_plugin_; }

    // The sprite tables, for the composition.
    CSpriteManager& sprites() { return sprites_; }
    CCGCache* cg_cache() const { return cg_cache_; }
    const vesperkit::sprites::DebugCgFiles& debug_cg_files() const { return debug_cg_files_; }
    int screen_width() const { return sprites_.screen_width(); }
    int screen_height() const { return sprites_.screen_height(); }
    IMainSurface* main_surface() const { return main_surface_; }
    IGraph3* graph() const { return graph_; }
    IAfterPresent* after_present() const { return after_present_; }
    // The glyph pool, the text-sprite look and cache; null before Init made them.
    vesperkit::text::TextSystem* text() const { return text_.get(); }
    // The typed-text operations on the scene; only after Init made the text system.
    vesperkit::text::SpriteText scene_text();
    // The multi-sprites: the scene as scripts describe it, and the engine sprites that show it.
    vesperkit::adv::CMultiSpriteModelManager& multi_sprite_model() { return multi_sprite_model_; }
    vesperkit::adv::CMultiSpriteViewManager& multi_sprite_view() { return multi_sprite_view_; }
    // The character sprites, which live in the scene's table.
    vesperkit::adv::CharSpriteManager& char_sprites() { return char_sprites_; }

protected:
    ~CTarnEngine() override;

private:
    // The sprite, made when absent; null only when memory runs out.
    CSprite* find_or_create(int sprite) { return sprites_.scene().find_or_create(sprite); }
    CSprite* find(int sprite) const { return sprites_.scene().find(sprite); }
    // Gives the sprite (made when absent) the surface, whose reference it takes over; the surface
    // is released when the sprite cannot be made.
    bool give(int sprite, ISurface* surface);
    // A new screen-sized surface without alpha map, at the main surface's depth.
    ISurface* make_screen_surface();
    // Mode 1 in and out: the plug-in registered and the view mirroring the scene, or both gone.
    bool enter_direct3d();
    void leave_direct3d();
    // One frame of mode 1: the mirror built, the main surface presented (the host draws the view
    // then), the host told, the previous view kept. Failures are shown.
    bool draw_direct3d_frame();
    bool present_direct3d();

    IMainSurface* main_surface_ = nullptr;
    IUngild* decoder_ = nullptr;
    IVLTFile* cg_ = nullptr;
    IGraph3* graph_ = nullptr;
    ISurfaceFactory* factory_ = nullptr;
    IDrawPluginDrawer* drawer_ = nullptr;
    IDrawText2* draw_text_ = nullptr;
    ITimer* timer_ = nullptr;
    IAfterPresent* after_present_ = nullptr;
    bool debug_mode_ = false;
    CCGCache* cg_cache_ = nullptr;
    vesperkit::sprites::DebugCgFiles debug_cg_files_;
    vesperkit::sprites::CgLoader cg_loader_;
    CSpriteManager sprites_;
    std::unique_ptr<vesperkit::text::TextSystem> text_;
    FrameRateCounter frame_rate_;
    uint8_t show_frame_rate_ = 0;
    vesperkit::sprites::FillCounters fill_;
    int view_mode_ = 0;              // 0: software composition
    CTransitionManager transitions_;  // the software transitions; its scene surfaces are screen-sized
    bool keep_previous_view_ = true;  // snapshot the scene after each drawn frame
    int view_x_ = 0, view_y_ = 0;     // offset of every sprite on the screen
    bool use_power2_texture_ = false;
    vesperkit::adv::CMultiSpriteModelManager multi_sprite_model_;
    vesperkit::adv::CMultiSpriteViewManager multi_sprite_view_;
    vesperkit::adv::CharSpriteManager char_sprites_;
    IHostcore* hostcore_ = nullptr;  // the host library's main system, borrowed
    CDXView dx_view_;
    CDXPlugin* dx_plugin_ = nullptr;  // one reference while mode 1 is on
    CDrawD3DPluginManager d3d_plugins_{sprites_, dx_view_};
};
