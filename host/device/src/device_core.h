/*
 * Declares DeviceCore, the RenderDevice behind both renderers. It is built only through create and
 * destroyed only through Release, which its private constructor and destructor enforce. The
 * objects it creates call back into enter, next_serial, adopt and abandon, while the test hooks
 * read its results or steer its failures, limits and loss.
 */
#pragma once
// The device both renderers share: argument checks, states, the strip-to-triangle expansion and
// culling, pools and device loss, and the test hooks. The renderer only draws.
#include <array>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/device/device.h"
#include "objects.h"
#include "renderer.h"

namespace host::device {

class Direct3DObject;

// When an injected failure hits one of the Direct3D methods, it returns kFail, or
// kOutOfVideoMemory for creations, before any of its own checks run.
class DeviceCore final : public RenderDevice {
public:
    // Null when the renderer cannot make the back buffer.
    static DeviceCore* create(DeviceKind kind, std::unique_ptr<Renderer> renderer, const DeviceConfig& config);

    int AddRef() override { return ++refs_; }
    // Deletes the device at zero references; each object from GetDirect3D holds one as well.
    int Release() override;

    dx::DxResult TestCooperativeLevel() override;
    dx::DxResult Reset() override;
    dx::DxResult Present() override;
    dx::DxResult GetDirect3D(IDirect3D9** d3d) override;
    dx::DxResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, dx::Format format,
                               dx::Pool pool, IDirect3DTexture9** texture) override;
    dx::DxResult CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, dx::Pool pool,
                                    IDirect3DVertexBuffer9** buffer) override;
    dx::DxResult CreateRenderTarget(uint32_t width, uint32_t height, dx::Format format, dx::MultiSampleType multisample,
                                    uint32_t quality, bool lockable, IDirect3DSurface9** surface) override;
    dx::DxResult CreateDepthStencilSurface(uint32_t width, uint32_t height, dx::Format format,
                                           dx::MultiSampleType multisample, uint32_t quality, bool discard,
                                           IDirect3DSurface9** surface) override;
    dx::DxResult StretchRect(IDirect3DSurface9* source, const dx::Rect* source_rect, IDirect3DSurface9* dest,
                             const dx::Rect* dest_rect, dx::TextureFilter filter) override;
    dx::DxResult GetRenderTarget(uint32_t index, IDirect3DSurface9** surface) override;
    dx::DxResult SetRenderTarget(uint32_t index, IDirect3DSurface9* surface) override;
    dx::DxResult GetDepthStencilSurface(IDirect3DSurface9** surface) override;
    dx::DxResult SetDepthStencilSurface(IDirect3DSurface9* surface) override;
    dx::DxResult BeginScene() override;
    dx::DxResult EndScene() override;
    dx::DxResult Clear(uint32_t rect_count, const dx::Rect* rects, uint32_t flags, uint32_t argb, float z,
                       uint32_t stencil) override;
    dx::DxResult SetRenderState(dx::RenderState state, uint32_t value) override;
    dx::DxResult SetTexture(uint32_t stage, IDirect3DTexture9* texture) override;
    dx::DxResult SetTextureStageState(uint32_t stage, dx::TextureStageState state, uint32_t value) override;
    dx::DxResult SetSamplerState(uint32_t sampler, dx::SamplerState state, uint32_t value) override;
    dx::DxResult SetFVF(uint32_t fvf) override;
    dx::DxResult SetStreamSource(uint32_t stream, IDirect3DVertexBuffer9* buffer, uint32_t offset,
                                 uint32_t stride) override;
    dx::DxResult DrawPrimitive(dx::PrimitiveType type, uint32_t start_vertex, uint32_t primitive_count) override;

    DeviceKind kind() const override { return kind_; }
    bool read_surface(IDirect3DSurface9* surface, Image& out) override;
    bool read_texture(IDirect3DTexture9* texture, Image& out) override;
    Image read_back_buffer() override;
    const Image& presented() const override { return presented_; }
    int present_count() const override { return presents_; }
    void set_call_log(bool on) override { log_on_ = on; }
    const std::vector<std::string>& calls() const override { return calls_; }
    void clear_calls() override { calls_.clear(); }
    // nth counts from 1, and a negative times fails without end; a times of 0 or an nth below 1 is
    // ignored, and an empty operation matches every call.
    void fail_call(const std::string& operation, int nth, int times) override;
    // Removes every rule, including those still counting down.
    void heal_calls() override { rules_.clear(); }
    int live_objects(dx::Pool pool) const override;
    // Applies only to later creations; existing objects keep their size.
    void set_max_texture_size(uint32_t size) override { max_texture_size_ = size; }
    void set_multisample_supported(bool on) override { multisample_supported_ = on; }
    // lost_checks is how many TestCooperativeLevel calls report kDeviceLost before
    // kDeviceNotReset.
    void lose_device(int lost_checks) override;
    bool is_lost() const override { return lost_; }

    // For the objects: the start of every operation (log and injected failure; true: fail it), and
    // their births and deaths.
    bool enter(const char* operation, std::initializer_list<uint64_t> args = {});
    // Serials start at 1, which leaves 0 for null in the call log.
    uint64_t next_serial() { return ++serial_; }
    // counted: made by the caller (the back buffer and its depth surface are not).
    void adopt(DeviceChild* child, dx::Pool pool, bool counted);
    void abandon(DeviceChild* child, dx::Pool pool, bool counted);
    Renderer& renderer() { return *renderer_; }
    bool multisample_supported() const { return multisample_supported_; }

private:
    // Private, so only create builds a device and can discard one whose surfaces failed to attach.
    DeviceCore(DeviceKind kind, std::unique_ptr<Renderer> renderer, const DeviceConfig& config);
    // Private: only Release deletes a device.
    ~DeviceCore();
    void reset_states();
    bool surface_of_this_device(IDirect3DSurface9* surface, SurfaceObject*& out);
    void set_held(SurfaceObject*& slot, SurfaceObject* surface);
    DrawState draw_state() const;
    dx::DxResult check_draw(dx::PrimitiveType type, uint32_t start_vertex, uint32_t primitive_count,
                            uint32_t& vertex_count) const;

    // One injected-failure rule, matched by operation name; an empty name matches every operation.
    struct FailRule {
        std::string operation;
        int countdown;  // calls to let pass before failing
        int times;      // failures left; negative: no end
    };

    // Starts at 1 for the creator's reference.
    int refs_ = 1;
    DeviceKind kind_;
    std::unique_ptr<Renderer> renderer_;
    int width_, height_;
    // Upper bound on the width and height of textures, render targets and depth surfaces.
    uint32_t max_texture_size_;
    // Off by default, so multisampled creations and capability checks fail until it is set.
    bool multisample_supported_ = false;
    SurfaceObject* back_buffer_ = nullptr;   // owned by the device
    SurfaceObject* auto_depth_ = nullptr;    // owned by the device
    SurfaceObject* render_target_ = nullptr; // held (one reference) while bound
    SurfaceObject* depth_ = nullptr;         // held while bound
    TextureObject* texture_ = nullptr;       // held while bound
    VertexBufferObject* stream_ = nullptr;   // held while bound
    // Byte offset into stream_ and the vertex size; check_draw checks both.
    uint32_t stream_offset_ = 0, stream_stride_ = 0;
    // Any value is stored, but only kFvfTransformedTextured allows drawing.
    uint32_t fvf_ = 0;
    // Indexed by the state enum value, so every accepted state value must be below 8.
    std::array<uint32_t, 8> render_states_{};
    std::array<uint32_t, 8> stage_states_{};
    std::array<uint32_t, 8> sampler_states_{};
    // Set between BeginScene and EndScene; Reset clears it.
    bool in_scene_ = false;
    bool lost_ = false;
    // TestCooperativeLevel calls still to report kDeviceLost.
    int lost_checks_ = 0;
    int live_[2] = {0, 0};  // default, managed
    // Every live child, counted or not, orphaned when the device is destroyed.
    std::set<DeviceChild*> children_;
    uint64_t serial_ = 0;
    bool log_on_ = false;
    // One line per entered call while logging is on: the operation name, then its arguments
    // separated by spaces.
    std::vector<std::string> calls_;
    std::vector<FailRule> rules_;
    // Copy of the back buffer taken at the last successful Present.
    Image presented_;
    int presents_ = 0;
    std::vector<dx::TransformedVertex> triangles_;  // scratch of DrawPrimitive, kept to reuse its memory
    std::vector<dx::Rect> clipped_;                 // scratch of Clear, likewise
};

}  // namespace host::device
