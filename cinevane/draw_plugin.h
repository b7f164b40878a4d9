#pragma once
// The movie player: the library's one draw plug-in, holding at most one movie. The draw-plug-in
// manager gives it the sprite engine's services and updates its volume each frame; the exports
// drive the movie.
#include <memory>

#include "cinevane/surface_renderer.h"
#include "interfaces/draw_plugin.h"
#include "interfaces/engine_services.h"
#include "interfaces/host.h"
#include "platform/media.h"

namespace cinevane {

class CDrawPlugin : public IDrawPlugin {
public:
    CDrawPlugin() = default;
    CDrawPlugin(const CDrawPlugin&) = delete;
    CDrawPlugin& operator=(const CDrawPlugin&) = delete;
    ~CDrawPlugin() { release_movie(); }

    // The object lives as long as the library: Release lets go of the movie and counts down, but
    // never frees it.
    int AddRef() override;
    int Release() override;
    void SetInterface(const GUID& iid, IInterface* object) override;
    void Update() override { update_volume(); }
    void Draw(int, int, int, int, int, int, int, int, int) override {}

    // Builds the pipeline for a movie file (ANSI path), replacing any movie; playback waits for run.
    bool load(const char* path);
    bool run();
    bool draw(int sprite);
    bool is_end() const;
    int frame_count() const;
    void release_movie();
    void set_inner_volume(int percent) { inner_volume_ = percent; }
    void update_volume();

private:
    bool build(const char* path);

    int count_ = 1;
    IAddInvalidateRect* m_pIAddInvalidateRect = nullptr;
    IChangeNumToISurface* m_pIChangeNumToISurface = nullptr;
    // The graph of the current movie; its control and sound parts are flags, since the pipeline's
    // graph is its own control and sound path.
    std::unique_ptr<platform::MediaGraph> graph_;
    bool has_media_control_ = false;
    bool has_basic_audio_ = false;
    std::unique_ptr<CSurfaceRenderer> renderer_;
    FrameBytes spare_frame_;  // the last movie's frame buffers, for the next one
    IVolumeValancer* m_pIVolumeValancer = nullptr;  // borrowed from the host, kept across movies
    int inner_volume_ = 100;  // percent
    int last_volume_ = -1;    // the effective volume last applied; -1: none yet
};

// The library's one player.
CDrawPlugin& the_plugin();

}  // namespace cinevane
