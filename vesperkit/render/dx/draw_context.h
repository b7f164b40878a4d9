#pragma once
// One draw's view of the device states: each setter calls the device only when the value differs
// from the one it last set, so runs of sprites drawn alike cost no state calls. A failed device call
// fails the setter and forgets that entry, so the next setter tries again.
#include <array>
#include <cstdint>

#include "interfaces/render_device.h"

class CDXDrawContext {
public:
    explicit CDXDrawContext(IDirect3DDevice9* device) : device_(device) {}

    bool set_render_state(dx::RenderState state, uint32_t value);
    bool set_stage_state(dx::TextureStageState state, uint32_t value);
    bool set_sampler_state(dx::SamplerState state, uint32_t value);
    bool set_texture(IDirect3DTexture9* texture);
    bool set_fvf(uint32_t fvf);
    bool set_stream(IDirect3DVertexBuffer9* buffer, uint32_t stride);
    // Someone else (a sprite's own plug-in) used the device: nothing cached can be trusted.
    void forget();
    // Two triangles of a quad from the stream's vertex first.
    bool draw_quad(int first);

    IDirect3DDevice9* device() const { return device_; }

private:
    // The state enums number their members from 1 up; room for a few more.
    static constexpr size_t kSlots = 16;
    struct Cached {
        std::array<uint32_t, kSlots> value{};
        std::array<bool, kSlots> known{};
    };
    template <class Call>
    bool set(Cached& cache, uint32_t key, uint32_t value, Call&& call);

    IDirect3DDevice9* device_;
    Cached render_, stage_, sampler_;
    IDirect3DTexture9* texture_ = nullptr;
    bool texture_known_ = false;
    uint32_t fvf_ = 0;
    bool fvf_known_ = false;
    IDirect3DVertexBuffer9* stream_ = nullptr;
    uint32_t stride_ = 0;
    bool stream_known_ = false;
};
