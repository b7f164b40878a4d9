/*
 * Finds the host library already in the process, asks its GetInterface export for IHostcore, and
 * through that borrows the volume balancer.
 */
#include "cinevane/host_binding.h"

#include "interfaces/guids.h"
#include "platform/modules.h"

namespace cinevane {
namespace {

IHostcore* hostcore() {
    static IHostcore* bound = nullptr;
    // Only a non-null answer is cached, so a failed lookup is tried again on the next call.
    if (bound) return bound;
    platform::ModuleHandle module = platform::find_module("Hostcore");
    if (!module) return nullptr;
    auto get_interface = reinterpret_cast<CreateInterfaceFn>(platform::find_export(module, "GetInterface"));
    if (!get_interface) return nullptr;
    bound = static_cast<IHostcore*>(get_interface(&IID_IHostcore));
    return bound;
}

}  // namespace

IVolumeValancer* bind_volume_balancer() {
    IHostcore* host = hostcore();
    return host ? static_cast<IVolumeValancer*>(host->GetInterface(IID_IVolumeValancer)) : nullptr;
}

}  // namespace cinevane
