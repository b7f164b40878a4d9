// The exports: thin forwards to the library's one JoystickQueries. No exception leaves an export;
// a failure answers the export's failure value.
#include "tessaly/exports.h"

#include "tessaly/joystick_queries.h"

namespace tessaly {
namespace {

JoystickQueries& library() {
    static JoystickQueries queries;
    return queries;
}

}  // namespace
}  // namespace tessaly

int Joystick_GetNumofDevice() {
    return interfaces::guard_export(0, [] { return tessaly::library().device_count(); });
}

int Joystick_IsKeyDown(int device, int button) {
    return interfaces::guard_export(0, [&] { return tessaly::library().is_key_down(device, button) ? 1 : 0; });
}

float Joystick_GetAxis(int device, int axis) {
    return interfaces::guard_export(0.0f, [&] { return tessaly::library().axis(device, axis); });
}

void Joystick_ClearCaptureFlag() {
    interfaces::guard_export([] { tessaly::library().clear_capture_flag(); });
}
