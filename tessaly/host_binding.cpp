/*
 * Reaches the joystick through the host core that the binding returns; with no core there is no
 * lookup, just null.
 */
#include "tessaly/host_binding.h"

#include "interfaces/binding.h"

namespace tessaly {

IJoystick* bind_joystick() {
    IHostcore* hostcore = interfaces::bind_host_library();
    return hostcore ? static_cast<IJoystick*>(hostcore->GetInterface(IID_IJoystick)) : nullptr;
}

}  // namespace tessaly
