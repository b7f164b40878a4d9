/*
 * Turns a device name into a kind and builds a device of that kind on the matching renderer,
 * reporting the reason when none can be made.
 */
#include <memory>

#include "device_core.h"
#include "gl/gl_renderer.h"
#include "host/device/device.h"
#include "soft/soft_renderer.h"

namespace host::device {

std::optional<DeviceKind> parse_device_kind(const std::string& name) {
    if (name == "soft") return DeviceKind::kSoft;
    if (name == "gl") return DeviceKind::kGl;
    return std::nullopt;
}

RenderDevice* make_render_device(DeviceKind kind, const DeviceConfig& config, std::string* why) {
    std::string reason;
    std::unique_ptr<Renderer> renderer =
        kind == DeviceKind::kSoft ? soft::make_soft_renderer() : gl::make_gl_renderer(reason);
    RenderDevice* device = renderer ? DeviceCore::create(kind, std::move(renderer), config) : nullptr;
    // Only the OpenGL path writes a reason of its own, so a missing device with an empty reason
    // gets the back-buffer message.
    if (!device && reason.empty()) reason = "the back buffer cannot be made";
    // why is optional, and on success it is cleared.
    if (why) *why = device ? std::string() : reason;
    return device;
}

}  // namespace host::device
