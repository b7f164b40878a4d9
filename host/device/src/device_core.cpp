/*
 * Implements the device logic shared by both renderers. Every call first passes through enter,
 * which logs it and may inject a failure; it then checks its arguments against the narrow subset
 * the device accepts, and only after that touches state or asks the Renderer to attach, fill,
 * stretch, draw or download. Bound surfaces, the bound texture and the bound vertex buffer are
 * each held by one reference, taken with an AddRef-before-Release swap, while the back buffer and
 * its depth surface are owned outright and deleted in the destructor. Device loss is simulated by
 * lost_ and lost_checks_: while lost, Clear, StretchRect and DrawPrimitive succeed without
 * rendering, Present reports the loss, and Reset restores the defaults only once every
 * default-pool object is gone.
 */
#include "device_core.h"

#include <algorithm>
#include <cmath>

namespace host::device {

using dx::DxResult;

namespace {

// Vertex buffers larger than this are refused as out of memory, so a bad length cannot exhaust the
// host.
constexpr uint64_t kMaxVertexBufferBytes = 64u << 20;

// Only the two 32-bit RGB formats count as colour; the capability check, CreateTexture and
// CreateRenderTarget all use this test.
bool is_color_format(uint32_t f) { return f == dx::kFormatA8R8G8B8 || f == dx::kFormatX8R8G8B8; }

// kMultiSampleNone is not in this list, so callers test it separately before asking for support.
bool is_multisample_type(uint32_t m) {
    return m == dx::kMultiSample2 || m == dx::kMultiSample4 || m == dx::kMultiSample8 || m == dx::kMultiSample16;
}

// Inclusive on both ends: in_range(16, 1, 16) is true.
bool in_range(uint32_t v, uint32_t first, uint32_t last) { return v >= first && v <= last; }

// Gives the call log a number for a surface; 0 stands for null or for an object that is not a
// SurfaceObject, so such calls are still logged before they are refused.
uint64_t serial_of(IDirect3DSurface9* surface) {
    const auto* s = dynamic_cast<SurfaceObject*>(surface);
    return s ? s->serial() : 0;
}

// Triangles reaching further than this from the screen are not drawn, so that fixed-point edge
// arithmetic cannot overflow; no picture the engine draws comes near it.
constexpr float kGuardBand = float(1 << 20);

bool within_guard_band(const dx::TransformedVertex& v) {
    return std::fabs(v.x) <= kGuardBand && std::fabs(v.y) <= kGuardBand;  // false for NaN too
}

// Rects are half-open: {0, 0, width, height} covers the whole surface and is accepted, while an
// empty or inverted rect such as one with left == right is refused.
bool rect_inside(const dx::Rect& r, const SurfaceObject& s) {
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= s.width() &&
           r.bottom <= s.height();
}

// The answer of IDirect3D9: what the adapter behind the device can do.
class Direct3DObjectImpl final : public IDirect3D9 {
public:
    // Each instance keeps the device alive with its own reference, and returns it when its own
    // count reaches zero, so the device may outlive the caller's Release of it.
    explicit Direct3DObjectImpl(DeviceCore& device) : device_(device) { device_.AddRef(); }
    int AddRef() override { return ++refs_; }
    // Deletes itself at zero; the destructor is private, so this is the only path that destroys
    // it.
    int Release() override {
        if (--refs_ > 0) return refs_;
        device_.Release();
        delete this;
        return 0;
    }
    // Answers whether a multisample type works with a colour format on the hardware device of
    // adapter 0; the unnamed bool is not consulted. quality_levels is zeroed before enter, so even
    // an injected failure leaves it defined, and it becomes 1 only on success.
    DxResult CheckDeviceMultiSampleType(uint32_t adapter, dx::DeviceType type, dx::Format format, bool,
                                        dx::MultiSampleType multisample, uint32_t* quality_levels) override {
        if (quality_levels) *quality_levels = 0;
        if (device_.enter("Direct3D.CheckDeviceMultiSampleType", {adapter, type, format, multisample}))
            return DxResult::kFail;
        // A wrong adapter, device type or format is kInvalidCall, while an unsupported multisample
        // type below gives kFail.
        if (adapter != 0 || type != dx::kDeviceTypeHardware || !is_color_format(format)) return DxResult::kInvalidCall;
        if (multisample != dx::kMultiSampleNone &&
            !(is_multisample_type(multisample) && device_.multisample_supported()))
            return DxResult::kFail;
        if (quality_levels) *quality_levels = 1;
        return DxResult::kOk;
    }

private:
    ~Direct3DObjectImpl() = default;
    DeviceCore& device_;
    int refs_ = 1;
};

}  // namespace

// The uint32_t casts come after the positivity checks, so a negative width is refused rather than
// converted. The constructor cannot report failure, so a null back buffer or depth surface
// afterwards means the renderer refused to attach one; refs_ starts at 1, so the Release deletes
// the half-built device.
DeviceCore* DeviceCore::create(DeviceKind kind, std::unique_ptr<Renderer> renderer, const DeviceConfig& config) {
    if (!renderer || config.width <= 0 || config.height <= 0 || uint32_t(config.width) > config.max_texture_size ||
        uint32_t(config.height) > config.max_texture_size)
        return nullptr;
    auto* device = new DeviceCore(kind, std::move(renderer), config);
    if (!device->back_buffer_ || !device->auto_depth_) {
        device->Release();
        return nullptr;
    }
    return device;
}

DeviceCore::DeviceCore(DeviceKind kind, std::unique_ptr<Renderer> renderer, const DeviceConfig& config)
    : kind_(kind),
      renderer_(std::move(renderer)),
      width_(config.width),
      height_(config.height),
      max_texture_size_(config.max_texture_size) {
    const auto w = uint32_t(width_), h = uint32_t(height_);
    // The back buffer and its depth surface take the configured size and live in the default pool.
    auto* back = new SurfaceObject(*this, {dx::kFormatX8R8G8B8, dx::kUsageRenderTarget, dx::kPoolDefault,
                                           dx::kMultiSampleNone, w, h},
                                   nullptr, true, false);
    auto* depth = new SurfaceObject(*this, {dx::kFormatD16, 0, dx::kPoolDefault, dx::kMultiSampleNone, w, h}, nullptr,
                                    true, false);
    // If either attach fails, both surfaces are deleted and the pointers stay null, which create
    // detects; reset_states still runs regardless.
    if (renderer_->attach(*back) && renderer_->attach(*depth)) {
        back_buffer_ = back;
        auto_depth_ = depth;
        set_held(render_target_, back_buffer_);
        set_held(depth_, auto_depth_);
    } else {
        delete back;
        delete depth;
    }
    reset_states();
}

// Bindings are dropped first, so their references are returned while the objects still exist.
// Every remaining child is then orphaned through a copy of children_, which keeps the loop valid
// even if orphan changes the set.
DeviceCore::~DeviceCore() {
    set_held(render_target_, nullptr);
    set_held(depth_, nullptr);
    if (texture_) texture_->Release();
    if (stream_) stream_->Release();
    // What the caller still holds stays valid memory but answers no more.
    for (DeviceChild* child : std::set<DeviceChild*>(children_)) child->orphan();
    // The two surfaces the device owns are deleted directly rather than released, whatever their
    // reference count.
    delete back_buffer_;
    delete auto_depth_;
}

// At zero the device is deleted, and the destructor orphans any objects the caller still holds.
int DeviceCore::Release() {
    if (--refs_ > 0) return refs_;
    delete this;
    return 0;
}

// Slot 1 of live_ counts managed-pool objects and slot 0 every other pool. Only counted objects
// enter live_, but every child is tracked in children_ so it can be orphaned.
void DeviceCore::adopt(DeviceChild* child, dx::Pool pool, bool counted) {
    children_.insert(child);
    if (counted) ++live_[pool == dx::kPoolManaged];
}

// Mirror of adopt; it must get the same pool and counted flag as adopt did, or live_ drifts.
void DeviceCore::abandon(DeviceChild* child, dx::Pool pool, bool counted) {
    children_.erase(child);
    if (counted) --live_[pool == dx::kPoolManaged];
}

// Every rule is visited on every call, so several rules for one operation advance together. A rule
// applies when its operation is empty (matching all) or equal. While its countdown is positive it
// only counts down; after that it fails the call and uses up one of its times, and is erased when
// times reaches zero. Negative times never reach zero, so such a rule fails without end.
bool DeviceCore::enter(const char* operation, std::initializer_list<uint64_t> args) {
    if (log_on_) {
        std::string line = operation;
        for (uint64_t a : args) line += ' ' + std::to_string(a);
        calls_.push_back(std::move(line));
    }
    bool fail = false;
    for (auto it = rules_.begin(); it != rules_.end();) {
        if (!it->operation.empty() && it->operation != operation) {
            ++it;
        } else if (it->countdown > 0) {
            --it->countdown;
            ++it;
        } else {
            fail = true;
            // erase returns the next iterator, so the loop neither skips nor revisits a rule.
            it = (it->times > 0 && --it->times == 0) ? rules_.erase(it) : it + 1;
        }
    }
    return fail;
}

// nth is 1-based. fail_call("Present", 2, 1) stores countdown 1, so the first Present passes, the
// second fails, and the rule is then removed. An nth below 1 or a times of 0 is ignored.
void DeviceCore::fail_call(const std::string& operation, int nth, int times) {
    if (nth < 1 || times == 0) return;
    rules_.push_back({operation, nth - 1, times});
}

// Any pool other than managed reports the default-pool count.
int DeviceCore::live_objects(dx::Pool pool) const { return live_[pool == dx::kPoolManaged]; }

// A negative lost_checks is treated as 0, so TestCooperativeLevel reports kDeviceNotReset at once.
void DeviceCore::lose_device(int lost_checks) {
    lost_ = true;
    lost_checks_ = std::max(lost_checks, 0);
}

// The defaults leave z enable at 1, and check_draw refuses every draw while it is non-zero, so a
// caller must set kRsZEnable to 0 before DrawPrimitive can succeed. Blending starts off, with
// source factor one and destination factor zero; colour modulates the texture with the current
// value, and alpha selects the texture.
void DeviceCore::reset_states() {
    render_states_.fill(0);
    stage_states_.fill(0);
    sampler_states_.fill(0);
    render_states_[dx::kRsZEnable] = 1;
    render_states_[dx::kRsZWriteEnable] = 1;
    render_states_[dx::kRsAlphaBlendEnable] = 0;
    render_states_[dx::kRsSrcBlend] = dx::kBlendOne;
    render_states_[dx::kRsDestBlend] = dx::kBlendZero;
    render_states_[dx::kRsCullMode] = dx::kCullCounterClockwise;
    stage_states_[dx::kTssColorOp] = dx::kTopModulate;
    stage_states_[dx::kTssColorArg1] = dx::kTaTexture;
    stage_states_[dx::kTssColorArg2] = dx::kTaCurrent;
    stage_states_[dx::kTssAlphaOp] = dx::kTopSelectArg1;
    stage_states_[dx::kTssAlphaArg1] = dx::kTaTexture;
    stage_states_[dx::kTssAlphaArg2] = dx::kTaCurrent;
    sampler_states_[dx::kSampAddressU] = dx::kAddressWrap;
    sampler_states_[dx::kSampAddressV] = dx::kAddressWrap;
    sampler_states_[dx::kSampMagFilter] = dx::kFilterPoint;
    sampler_states_[dx::kSampMinFilter] = dx::kFilterPoint;
    sampler_states_[dx::kSampMipFilter] = dx::kFilterNone;
    sampler_states_[dx::kSampMaxAnisotropy] = 1;
    fvf_ = 0;
}

// AddRef comes before Release so that rebinding the surface already in the slot cannot drop its
// count to zero in between; passing null just empties the slot.
void DeviceCore::set_held(SurfaceObject*& slot, SurfaceObject* surface) {
    if (surface) surface->AddRef();
    if (slot) slot->Release();
    slot = surface;
}

// Rejects null, objects of another type and surfaces of another device; out may be non-null even
// when false is returned.
bool DeviceCore::surface_of_this_device(IDirect3DSurface9* surface, SurfaceObject*& out) {
    out = dynamic_cast<SurfaceObject*>(surface);
    return out && out->device() == this;
}

// After lose_device(2), the first two calls return kDeviceLost and later ones kDeviceNotReset,
// until Reset clears lost_.
DxResult DeviceCore::TestCooperativeLevel() {
    if (enter("TestCooperativeLevel")) return DxResult::kFail;
    if (!lost_) return DxResult::kOk;
    if (lost_checks_ > 0) {
        --lost_checks_;
        return DxResult::kDeviceLost;
    }
    return DxResult::kDeviceNotReset;
}

DxResult DeviceCore::Reset() {
    if (enter("Reset")) return DxResult::kFail;
    // While checks remain, the device cannot yet be reset, which matches what TestCooperativeLevel
    // is reporting.
    if (lost_ && lost_checks_ > 0) return DxResult::kDeviceLost;
    // Every default-pool object must be gone, and the caller may hold no reference to the back
    // buffer or its depth surface beyond the device's own (and the binding's).
    const int back_refs = 1 + (render_target_ == back_buffer_ ? 1 : 0);
    const int depth_refs = 1 + (depth_ == auto_depth_ ? 1 : 0);
    // With the back buffer bound, 2 references are allowed; a surface from GetRenderTarget that
    // the caller has not released makes it 3, and Reset is refused. Managed objects (live_[1]) may
    // survive a Reset.
    if (live_[0] > 0 || back_buffer_->ref_count() > back_refs || auto_depth_->ref_count() > depth_refs)
        return DxResult::kInvalidCall;
    // Releases the texture and stream bindings, rebinds the back buffer and the auto depth
    // surface, restores the default states and leaves any scene. Only managed objects and the test
    // hooks carry over.
    if (texture_) texture_->Release();
    if (stream_) stream_->Release();
    texture_ = nullptr;
    stream_ = nullptr;
    stream_offset_ = stream_stride_ = 0;
    set_held(render_target_, back_buffer_);
    set_held(depth_, auto_depth_);
    reset_states();
    in_scene_ = false;
    lost_ = false;
    return DxResult::kOk;
}

// Refused inside a scene. Otherwise it waits for the renderer with finish, then copies the back
// buffer, not the bound render target, into presented_; the present count rises only when that
// copy succeeds.
DxResult DeviceCore::Present() {
    if (enter("Present")) return DxResult::kFail;
    if (lost_) return DxResult::kDeviceLost;
    if (in_scene_) return DxResult::kInvalidCall;
    renderer_->finish();
    if (!read_surface(back_buffer_, presented_)) return DxResult::kFail;
    ++presents_;
    return DxResult::kOk;
}

// Each call makes a new object holding its own device reference, which the caller must Release.
DxResult DeviceCore::GetDirect3D(IDirect3D9** d3d) {
    if (d3d) *d3d = nullptr;
    if (enter("GetDirect3D")) return DxResult::kFail;
    if (!d3d) return DxResult::kInvalidCall;
    *d3d = new Direct3DObjectImpl(*this);
    return DxResult::kOk;
}

DxResult DeviceCore::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                   dx::Format format, dx::Pool pool, IDirect3DTexture9** texture) {
    if (texture) *texture = nullptr;
    // An injected failure on a creation call reads as out of video memory rather than kFail, here
    // and in the other Create methods.
    if (enter("CreateTexture", {width, height, levels, usage, format, pool})) return DxResult::kOutOfVideoMemory;
    const bool render_target = usage == dx::kUsageRenderTarget;
    // Only one mip level is accepted, and usage must be 0 or exactly render target. Render-target
    // textures must be in the default pool; plain textures may be default or managed.
    if (!texture || width == 0 || height == 0 || levels != 1 || (usage != 0 && !render_target) ||
        !is_color_format(format) || (pool != dx::kPoolDefault && pool != dx::kPoolManaged) ||
        (render_target && pool != dx::kPoolDefault))
        return DxResult::kInvalidCall;
    // A size over the current limit is out of memory rather than invalid, so set_max_texture_size
    // turns oversize requests into kOutOfVideoMemory.
    if (width > max_texture_size_ || height > max_texture_size_) return DxResult::kOutOfVideoMemory;
    auto* made = new TextureObject(*this, {format, usage, pool, dx::kMultiSampleNone, width, height});
    // When attach fails, Release on the only reference destroys the new texture, and *texture
    // stays null.
    if (!renderer_->attach(made->level())) {
        made->Release();
        return DxResult::kOutOfVideoMemory;
    }
    *texture = made;
    return DxResult::kOk;
}

DxResult DeviceCore::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, dx::Pool pool,
                                        IDirect3DVertexBuffer9** buffer) {
    if (buffer) *buffer = nullptr;
    if (enter("CreateVertexBuffer", {length, usage, fvf, pool})) return DxResult::kOutOfVideoMemory;
    // usage may combine only write-only and dynamic. With the transformed-textured FVF, the length
    // must be a whole number of vertices: 3 * sizeof(TransformedVertex) is accepted, and one byte
    // more is refused. Other FVF values skip that check.
    if (!buffer || length == 0 || (usage & ~uint32_t(dx::kUsageWriteOnly | dx::kUsageDynamic)) != 0 ||
        (pool != dx::kPoolDefault && pool != dx::kPoolManaged) ||
        (fvf == dx::kFvfTransformedTextured && length % sizeof(dx::TransformedVertex) != 0))
        return DxResult::kInvalidCall;
    // The requested length is checked before anything is allocated; 64 MiB plus one byte is out of
    // memory.
    if (length > kMaxVertexBufferBytes) return DxResult::kOutOfVideoMemory;
    *buffer = new VertexBufferObject(*this, {usage, pool, length, fvf});
    return DxResult::kOk;
}

DxResult DeviceCore::CreateRenderTarget(uint32_t width, uint32_t height, dx::Format format,
                                        dx::MultiSampleType multisample, uint32_t quality, bool lockable,
                                        IDirect3DSurface9** surface) {
    if (surface) *surface = nullptr;
    if (enter("CreateRenderTarget", {width, height, format, multisample, quality, lockable}))
        return DxResult::kOutOfVideoMemory;
    // quality must be 0, and multisampling needs both a known type and multisample_supported_;
    // lockable is passed to the surface unchanged.
    if (!surface || width == 0 || height == 0 || !is_color_format(format) || quality != 0 ||
        (multisample != dx::kMultiSampleNone && !(is_multisample_type(multisample) && multisample_supported_)))
        return DxResult::kInvalidCall;
    if (width > max_texture_size_ || height > max_texture_size_) return DxResult::kOutOfVideoMemory;
    auto* made = new SurfaceObject(*this, {format, dx::kUsageRenderTarget, dx::kPoolDefault, multisample, width, height},
                                   nullptr, false, lockable);
    if (!renderer_->attach(*made)) {
        made->Release();
        return DxResult::kOutOfVideoMemory;
    }
    *surface = made;
    return DxResult::kOk;
}

DxResult DeviceCore::CreateDepthStencilSurface(uint32_t width, uint32_t height, dx::Format format,
                                               dx::MultiSampleType multisample, uint32_t quality, bool discard,
                                               IDirect3DSurface9** surface) {
    if (surface) *surface = nullptr;
    if (enter("CreateDepthStencilSurface", {width, height, format, multisample, quality, discard}))
        return DxResult::kOutOfVideoMemory;
    if (!surface || width == 0 || height == 0 || format != dx::kFormatD16 || quality != 0 ||
        (multisample != dx::kMultiSampleNone && !(is_multisample_type(multisample) && multisample_supported_)))
        return DxResult::kInvalidCall;
    if (width > max_texture_size_ || height > max_texture_size_) return DxResult::kOutOfVideoMemory;
    // A depth surface lives in memory only: the devices have no depth test, so no renderer draws
    // with it.
    *surface = new SurfaceObject(*this, {format, 0, dx::kPoolDefault, multisample, width, height}, nullptr, false,
                                 false);
    return DxResult::kOk;
}

DxResult DeviceCore::StretchRect(IDirect3DSurface9* source, const dx::Rect* source_rect, IDirect3DSurface9* dest,
                                 const dx::Rect* dest_rect, dx::TextureFilter filter) {
    SurfaceObject *from = nullptr, *to = nullptr;
    // Surfaces are logged by serial, with 0 for null or foreign objects.
    if (enter("StretchRect", {serial_of(source), serial_of(dest), filter}))
        return DxResult::kFail;
    // Both surfaces must be distinct, unlocked render targets of this device; filter values above
    // linear are refused.
    if (!surface_of_this_device(source, from) || !surface_of_this_device(dest, to) || from == to ||
        !from->is_render_target() || !to->is_render_target() || from->locked() || to->locked() ||
        filter > dx::kFilterLinear)
        return DxResult::kInvalidCall;
    // A null rect means the whole surface. Rects must lie fully inside their surface and are not
    // clipped.
    const dx::Rect a = source_rect ? *source_rect : dx::Rect{0, 0, from->width(), from->height()};
    const dx::Rect b = dest_rect ? *dest_rect : dx::Rect{0, 0, to->width(), to->height()};
    if (!rect_inside(a, *from) || !rect_inside(b, *to)) return DxResult::kInvalidCall;
    // A multisampled surface is resolved, not scaled.
    if (from->desc().multisample != dx::kMultiSampleNone &&
        (a.right - a.left != b.right - b.left || a.bottom - a.top != b.bottom - b.top))
        return DxResult::kInvalidCall;
    // While lost, a valid call draws nothing yet reports success.
    if (lost_) return DxResult::kOk;
    // Filters below linear, such as none, are passed on as point, so the renderer only ever sees
    // point or linear.
    renderer_->stretch(*from, a, *to, b, filter == dx::kFilterLinear ? dx::kFilterLinear : dx::kFilterPoint);
    return DxResult::kOk;
}

// Only index 0 exists. The caller receives a new reference to the bound target and must release
// it, since Reset is refused while it is held.
DxResult DeviceCore::GetRenderTarget(uint32_t index, IDirect3DSurface9** surface) {
    if (surface) *surface = nullptr;
    if (enter("GetRenderTarget", {index})) return DxResult::kFail;
    if (!surface || index != 0 || !render_target_) return DxResult::kInvalidCall;
    render_target_->AddRef();
    *surface = render_target_;
    return DxResult::kOk;
}

DxResult DeviceCore::SetRenderTarget(uint32_t index, IDirect3DSurface9* surface) {
    SurfaceObject* target = nullptr;
    if (enter("SetRenderTarget", {index, serial_of(surface)}))
        return DxResult::kFail;
    // Null is refused and index 0 always has a target, so render_target_ is never null once
    // creation has succeeded; Clear and check_draw rely on that.
    if (index != 0 || !surface_of_this_device(surface, target) || !target->is_render_target())
        return DxResult::kInvalidCall;
    set_held(render_target_, target);
    return DxResult::kOk;
}

DxResult DeviceCore::GetDepthStencilSurface(IDirect3DSurface9** surface) {
    if (surface) *surface = nullptr;
    if (enter("GetDepthStencilSurface")) return DxResult::kFail;
    if (!surface) return DxResult::kInvalidCall;
    // kFail rather than kInvalidCall reports that no depth surface is bound.
    if (!depth_) return DxResult::kFail;  // none bound
    depth_->AddRef();
    *surface = depth_;
    return DxResult::kOk;
}

DxResult DeviceCore::SetDepthStencilSurface(IDirect3DSurface9* surface) {
    SurfaceObject* depth = nullptr;
    if (enter("SetDepthStencilSurface", {serial_of(surface)}))
        return DxResult::kFail;
    // Null unbinds the depth surface; anything else must be a depth surface of this device. While
    // none is bound, a z clear is refused.
    if (surface && (!surface_of_this_device(surface, depth) || !depth->is_depth())) return DxResult::kInvalidCall;
    set_held(depth_, depth);
    return DxResult::kOk;
}

// Scenes do not nest: a second BeginScene, or an EndScene outside a scene, is kInvalidCall.
// Drawing needs an open scene, and Present needs none.
DxResult DeviceCore::BeginScene() {
    if (enter("BeginScene")) return DxResult::kFail;
    if (in_scene_) return DxResult::kInvalidCall;
    in_scene_ = true;
    return DxResult::kOk;
}

DxResult DeviceCore::EndScene() {
    if (enter("EndScene")) return DxResult::kFail;
    if (!in_scene_) return DxResult::kInvalidCall;
    in_scene_ = false;
    return DxResult::kOk;
}

DxResult DeviceCore::Clear(uint32_t rect_count, const dx::Rect* rects, uint32_t flags, uint32_t argb, float z,
                           uint32_t stencil) {
    // The log holds z scaled to 16 bits and rounded: 0.5 gives lround(32767.5) = 32768.
    if (enter("Clear", {rect_count, flags, argb, uint64_t(std::lround(double(z) * 65535.0)), stencil}))
        return DxResult::kFail;
    // Besides unknown flags and any stencil clear, the call is refused for a rect count without
    // rects, for no flags, for a z clear with no depth surface bound, for z outside [0, 1] (NaN
    // included, since every comparison with it is false) and for a locked render target.
    const uint32_t known = dx::kClearTarget | dx::kClearZBuffer | dx::kClearStencil;
    // The only depth format has no stencil, so clearing a stencil is refused.
    if ((rect_count > 0 && !rects) || flags == 0 || (flags & ~known) != 0 || (flags & dx::kClearStencil) ||
        ((flags & dx::kClearZBuffer) && !depth_) || !(z >= 0.0f && z <= 1.0f) || render_target_->locked())
        return DxResult::kInvalidCall;
    // While lost, a valid Clear succeeds without touching any surface.
    if (lost_) return DxResult::kOk;
    // Fills clipped_ with each rect intersected with s, dropping those left empty, or with the
    // whole surface when rect_count is 0. On a 4x4 surface, {-5, -5, 10, 10} becomes {0, 0, 4, 4},
    // while {8, 0, 12, 4} becomes {8, 0, 4, 4} and is dropped.
    auto clip_to = [&](const SurfaceObject& s) {
        clipped_.clear();
        if (rect_count == 0) {
            clipped_.push_back({0, 0, s.width(), s.height()});
            return;
        }
        for (uint32_t i = 0; i < rect_count; ++i) {
            const dx::Rect r{std::max(rects[i].left, 0), std::max(rects[i].top, 0), std::min(rects[i].right, s.width()),
                             std::min(rects[i].bottom, s.height())};
            if (r.left < r.right && r.top < r.bottom) clipped_.push_back(r);
        }
    };
    // The colour clear goes through the renderer, while the depth clear below works on the
    // surface's own memory.
    if (flags & dx::kClearTarget) {
        clip_to(*render_target_);
        if (!clipped_.empty()) renderer_->fill(*render_target_, clipped_, argb);
    }
    if (flags & dx::kClearZBuffer) {
        // Same rounding as the log, so z = 1 stores 65535.
        const auto value = uint32_t(std::lround(double(z) * 65535.0));
        if (rect_count == 0) {
            // A whole-surface depth clear is handed to fill_later instead of the row loop below;
            // partial clears write each clipped row directly.
            depth_->fill_later(value);
            return DxResult::kOk;
        }
        // Clipped against the depth surface's own size, which may differ from the render target's.
        clip_to(*depth_);
        for (const dx::Rect& r : clipped_)
            for (int y = r.top; y < r.bottom; ++y) std::fill(depth_->row(y) + r.left, depth_->row(y) + r.right, value);
    }
    return DxResult::kOk;
}

// Only six render states are known; any other leaves valid false and is kInvalidCall. The boolean
// states take 0 or 1, the blend factors kBlendZero..kBlendInvSrcAlpha, and the cull modes
// kCullNone..kCullCounterClockwise.
DxResult DeviceCore::SetRenderState(dx::RenderState state, uint32_t value) {
    if (enter("SetRenderState", {state, value})) return DxResult::kFail;
    bool valid = false;
    switch (state) {
    case dx::kRsZEnable:
    case dx::kRsZWriteEnable:
    case dx::kRsAlphaBlendEnable: valid = value <= 1; break;
    case dx::kRsSrcBlend:
    case dx::kRsDestBlend: valid = in_range(value, dx::kBlendZero, dx::kBlendInvSrcAlpha); break;
    case dx::kRsCullMode: valid = in_range(value, dx::kCullNone, dx::kCullCounterClockwise); break;
    }
    if (!valid) return DxResult::kInvalidCall;
    render_states_[state] = value;
    return DxResult::kOk;
}

// Only stage 0 exists. Null unbinds, and a texture of another type or device is refused. AddRef
// precedes Release, so rebinding the same texture keeps it alive.
DxResult DeviceCore::SetTexture(uint32_t stage, IDirect3DTexture9* texture) {
    auto* made = dynamic_cast<TextureObject*>(texture);
    if (enter("SetTexture", {stage, made ? made->serial() : 0})) return DxResult::kFail;
    if (stage != 0 || (texture && (!made || made->device() != this))) return DxResult::kInvalidCall;
    if (made) made->AddRef();
    if (texture_) texture_->Release();
    texture_ = made;
    return DxResult::kOk;
}

// Ops must lie between kTopDisable and kTopModulate and arguments between kTaDiffuse and
// kTaTexture; any other state, or a stage other than 0, is refused.
DxResult DeviceCore::SetTextureStageState(uint32_t stage, dx::TextureStageState state, uint32_t value) {
    if (enter("SetTextureStageState", {stage, state, value})) return DxResult::kFail;
    bool valid = false;
    switch (state) {
    case dx::kTssColorOp:
    case dx::kTssAlphaOp: valid = in_range(value, dx::kTopDisable, dx::kTopModulate); break;
    case dx::kTssColorArg1:
    case dx::kTssColorArg2:
    case dx::kTssAlphaArg1:
    case dx::kTssAlphaArg2: valid = in_range(value, dx::kTaDiffuse, dx::kTaTexture); break;
    }
    if (stage != 0 || !valid) return DxResult::kInvalidCall;
    stage_states_[state] = value;
    return DxResult::kOk;
}

// The mip filter accepts any value up to linear, while min and mag must lie between point and
// linear; anisotropy runs from 1 to 16, and only sampler 0 exists.
DxResult DeviceCore::SetSamplerState(uint32_t sampler, dx::SamplerState state, uint32_t value) {
    if (enter("SetSamplerState", {sampler, state, value})) return DxResult::kFail;
    bool valid = false;
    switch (state) {
    case dx::kSampAddressU:
    case dx::kSampAddressV: valid = in_range(value, dx::kAddressWrap, dx::kAddressClamp); break;
    case dx::kSampMagFilter:
    case dx::kSampMinFilter: valid = in_range(value, dx::kFilterPoint, dx::kFilterLinear); break;
    case dx::kSampMipFilter: valid = value <= dx::kFilterLinear; break;
    case dx::kSampMaxAnisotropy: valid = in_range(value, 1, 16); break;
    }
    if (sampler != 0 || !valid) return DxResult::kInvalidCall;
    sampler_states_[state] = value;
    return DxResult::kOk;
}

// Any value is stored; it is checked only when drawing, which needs kFvfTransformedTextured.
DxResult DeviceCore::SetFVF(uint32_t fvf) {
    if (enter("SetFVF", {fvf})) return DxResult::kFail;
    fvf_ = fvf;
    return DxResult::kOk;
}

DxResult DeviceCore::SetStreamSource(uint32_t stream, IDirect3DVertexBuffer9* buffer, uint32_t offset,
                                     uint32_t stride) {
    auto* made = dynamic_cast<VertexBufferObject*>(buffer);
    if (enter("SetStreamSource", {stream, made ? made->serial() : 0, offset, stride})) return DxResult::kFail;
    // Only stream 0 exists; offset must be a multiple of 4 and stride at most 256. A stride other
    // than sizeof(TransformedVertex) is accepted here but refused by check_draw.
    if (stream != 0 || (buffer && (!made || made->device() != this)) || stride > 256 || offset % 4 != 0)
        return DxResult::kInvalidCall;
    if (made) made->AddRef();
    if (stream_) stream_->Release();
    stream_ = made;
    stream_offset_ = offset;
    stream_stride_ = stride;
    return DxResult::kOk;
}

// A snapshot of the states the renderer uses per draw; the z states, mip filter and anisotropy are
// stored but not passed on.
DrawState DeviceCore::draw_state() const {
    DrawState s;
    s.target = render_target_;
    s.texture = texture_ ? &texture_->level() : nullptr;
    s.blend = render_states_[dx::kRsAlphaBlendEnable] != 0;
    s.src_blend = dx::Blend(render_states_[dx::kRsSrcBlend]);
    s.dest_blend = dx::Blend(render_states_[dx::kRsDestBlend]);
    s.color_op = dx::TextureOp(stage_states_[dx::kTssColorOp]);
    s.color_arg1 = dx::TextureArg(stage_states_[dx::kTssColorArg1]);
    s.color_arg2 = dx::TextureArg(stage_states_[dx::kTssColorArg2]);
    s.alpha_op = dx::TextureOp(stage_states_[dx::kTssAlphaOp]);
    s.alpha_arg1 = dx::TextureArg(stage_states_[dx::kTssAlphaArg1]);
    s.alpha_arg2 = dx::TextureArg(stage_states_[dx::kTssAlphaArg2]);
    s.address_u = dx::TextureAddress(sampler_states_[dx::kSampAddressU]);
    s.address_v = dx::TextureAddress(sampler_states_[dx::kSampAddressV]);
    s.mag_filter = dx::TextureFilter(sampler_states_[dx::kSampMagFilter]);
    s.min_filter = dx::TextureFilter(sampler_states_[dx::kSampMinFilter]);
    return s;
}

// Every condition must hold: an open scene, the transformed-textured FVF, an unlocked bound buffer
// whose stride is one vertex, z enable 0, a triangle list or strip, and an unlocked target that is
// not also the bound texture's level.
DxResult DeviceCore::check_draw(dx::PrimitiveType type, uint32_t start_vertex, uint32_t primitive_count,
                                uint32_t& vertex_count) const {
    if (!in_scene_ || fvf_ != dx::kFvfTransformedTextured || !stream_ || stream_->locked() ||
        stream_stride_ != sizeof(dx::TransformedVertex) || primitive_count == 0 ||
        (type != dx::kPrimitiveTriangleList && type != dx::kPrimitiveTriangleStrip) ||
        // No depth test: a draw that asks for one cannot be honoured.
        render_states_[dx::kRsZEnable] != 0 || render_target_->locked() ||
        // Sampling the surface being drawn is undefined.
        (texture_ && &texture_->level() == render_target_) || (texture_ && texture_->level().locked()))
        return DxResult::kInvalidCall;
    // A strip of n triangles uses n + 2 vertices and a list uses 3n: 4 strip triangles read 6
    // vertices, and 4 list triangles read 12. 64-bit arithmetic keeps the end from wrapping for a
    // large start_vertex or count.
    const uint64_t count = type == dx::kPrimitiveTriangleStrip ? uint64_t(primitive_count) + 2
                                                               : uint64_t(primitive_count) * 3;
    // With offset 0, start_vertex 2 and one list triangle, end is 5 vertices' worth of bytes, so
    // the buffer needs at least 5 * sizeof(TransformedVertex).
    const uint64_t end = uint64_t(stream_offset_) + (uint64_t(start_vertex) + count) * stream_stride_;
    if (end > stream_->desc().size) return DxResult::kInvalidCall;
    vertex_count = uint32_t(count);
    return DxResult::kOk;
}

DxResult DeviceCore::DrawPrimitive(dx::PrimitiveType type, uint32_t start_vertex, uint32_t primitive_count) {
    if (enter("DrawPrimitive", {type, start_vertex, primitive_count})) return DxResult::kFail;
    uint32_t vertex_count = 0;
    if (const DxResult r = check_draw(type, start_vertex, primitive_count, vertex_count); failed(r)) return r;
    // While lost, a draw that passes the checks succeeds without reaching the renderer.
    if (lost_) return DxResult::kOk;
    // start_vertex counts whole vertices after the byte offset.
    const auto* v = reinterpret_cast<const dx::TransformedVertex*>(stream_->bytes() + stream_offset_) + start_vertex;
    const auto cull = dx::Cull(render_states_[dx::kRsCullMode]);
    triangles_.clear();
    for (uint32_t i = 0; i < primitive_count; ++i) {
        const dx::TransformedVertex *a, *b, *c;
        // In a list, triangle i is vertices 3i..3i+2. In a strip it is i..i+2, with the first two
        // swapped for odd i so that every strip triangle keeps the winding of the first.
        if (type == dx::kPrimitiveTriangleList) {
            a = &v[3 * i], b = &v[3 * i + 1], c = &v[3 * i + 2];
        } else if (i % 2 == 0) {
            a = &v[i], b = &v[i + 1], c = &v[i + 2];
        } else {
            a = &v[i + 1], b = &v[i], c = &v[i + 2];  // odd triangles of a strip turn the other way
        }
        // With y downwards a positive cross product is a clockwise turn on screen.
        const double cross = (double(b->x) - a->x) * (double(c->y) - a->y) - (double(b->y) - a->y) * (double(c->x) - a->x);
        // A triangle with any vertex outside the guard band is dropped whole, not clipped.
        if (!within_guard_band(*a) || !within_guard_band(*b) || !within_guard_band(*c)) continue;
        // Zero area and NaN both make !(cross != 0.0) true, so both are dropped. For a(0,0),
        // b(1,0), c(0,1), cross = 1*1 - 0*0 = 1, which is clockwise on screen: kCullClockwise
        // drops it, and the default kCullCounterClockwise keeps it.
        if (!(cross != 0.0) || (cull == dx::kCullClockwise && cross > 0) ||
            (cull == dx::kCullCounterClockwise && cross < 0))
            continue;
        // Kept triangles are copied as a, b, c, so the renderer receives a plain triangle list
        // with odd strip triangles already swapped.
        triangles_.push_back(*a);
        triangles_.push_back(*b);
        triangles_.push_back(*c);
    }
    // The renderer is skipped when every triangle was dropped, yet the draw still succeeds.
    if (!triangles_.empty()) renderer_->draw(draw_state(), triangles_.data(), triangles_.size() / 3);
    return DxResult::kOk;
}

// Depth surfaces are read from memory as they stand, while all others are first downloaded from
// the renderer. Pixels are copied as 32-bit words, and X8R8G8B8 gets alpha forced to 0xFF so the
// unused byte does not show through. A surface of another device gives false and leaves out
// untouched.
bool DeviceCore::read_surface(IDirect3DSurface9* surface, Image& out) {
    SurfaceObject* s = nullptr;
    if (!surface_of_this_device(surface, s)) return false;
    if (!s->is_depth()) renderer_->download(*s);
    out.width = s->width();
    out.height = s->height();
    const size_t count = size_t(s->width()) * s->height();
    out.pixels.resize(count);
    const uint32_t alpha = s->desc().format == dx::kFormatX8R8G8B8 ? 0xFF000000u : 0;
    const uint32_t* from = s->pixels();
    for (size_t i = 0; i < count; ++i) out.pixels[i] = from[i] | alpha;
    return true;
}

// Reads the texture's single level through read_surface; returns false for null, another type or
// another device.
bool DeviceCore::read_texture(IDirect3DTexture9* texture, Image& out) {
    auto* t = dynamic_cast<TextureObject*>(texture);
    return t && t->device() == this && read_surface(&t->level(), out);
}

// Reads the current back buffer, even mid-scene, unlike presented(), which keeps the copy taken at
// the last successful Present; if the read fails, the image stays empty.
Image DeviceCore::read_back_buffer() {
    Image image;
    read_surface(back_buffer_, image);
    return image;
}

}  // namespace host::device
