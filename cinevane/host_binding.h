#pragma once
// The host's volume groups, reached through the host library the host has already loaded.
#include "interfaces/host.h"

namespace cinevane {

// "Hostcore.dll" (found, never loaded) -> its "GetInterface" export asked for IHostcore, kept for the
// life of the library once found -> IHostcore asked for the volume balancer. Null when any step
// yields nothing. The answer is borrowed from the host.
IVolumeValancer* bind_volume_balancer();

}  // namespace cinevane
