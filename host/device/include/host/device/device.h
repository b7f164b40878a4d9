#pragma once
// The reference host's 3-D devices: a software device, which defines correct, and an OpenGL
// device on EGL, behind the one device interface the Direct3D view draws with. Both answer the
// same test hooks: read back any surface, a call log, failing calls, live objects per pool, a
// maximum texture size and device loss.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "interfaces/render_device.h"

namespace host::device {

enum class DeviceKind { kSoft, kGl };

// "soft" or "gl"; nothing for any other name.
std::optional<DeviceKind> parse_device_kind(const std::string& name);

struct DeviceConfig {
    int width = 800;   // the back buffer
    int height = 600;
    uint32_t max_texture_size = 8192;  // textures and render targets larger than this are refused
};

// Pixels read back from a surface, rows top to bottom: ARGB words, i.e. the bytes blue, green, red,
// alpha in memory. Depth surfaces read back as depth × 65535 in the low 16 bits.
struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

class RenderDevice : public IDirect3DDevice9 {
public:
    virtual DeviceKind kind() const = 0;

    // Surfaces of this device; false for a surface of another device.
    virtual bool read_surface(IDirect3DSurface9* surface, Image& out) = 0;
    virtual bool read_texture(IDirect3DTexture9* texture, Image& out) = 0;
    virtual Image read_back_buffer() = 0;
    // The image the last successful Present showed (empty before the first).
    virtual const Image& presented() const = 0;
    virtual int present_count() const = 0;

    // Every device and object operation, one line each with its numeric arguments
    // ("SetRenderState 3 0", "DrawPrimitive 2 0 2", "SetTexture 0 12": objects by serial number, 0
    // for none), while the log is on.
    virtual void set_call_log(bool on) = 0;
    virtual const std::vector<std::string>& calls() const = 0;
    virtual void clear_calls() = 0;

    // From now on the nth call of the operation named (any operation when empty) fails, and the
    // next times - 1 calls of it too (times < 0: every one from then on). Creations answer
    // kOutOfVideoMemory, everything else kFail.
    virtual void fail_call(const std::string& operation, int nth = 1, int times = 1) = 0;
    virtual void heal_calls() = 0;

    // Objects the caller made (textures, vertex buffers, render targets, depth surfaces) still alive.
    virtual int live_objects(dx::Pool pool) const = 0;

    virtual void set_max_texture_size(uint32_t size) = 0;
    // Whether multisampled render targets are offered (they are drawn with one sample per pixel).
    virtual void set_multisample_supported(bool on) = 0;

    // Loses the device: TestCooperativeLevel answers kDeviceLost for lost_checks queries, then
    // kDeviceNotReset until a Reset succeeds. Present fails meanwhile; drawing does nothing.
    virtual void lose_device(int lost_checks = 0) = 0;
    virtual bool is_lost() const = 0;
};

// A new device with one reference, or null with the reason in why (e.g. no EGL display).
RenderDevice* make_render_device(DeviceKind kind, const DeviceConfig& config, std::string* why = nullptr);

}  // namespace host::device
