// Input exports: thin wrappers over the host's input device, raw key state, wheel and main surface.
#include "platform/cp932_literal.h"
#include "platform/debug_output.h"
#include "vesperkit/exports.h"
#include "vesperkit/frame/started_root.h"

using namespace platform::literals;

using vesperkit::frame::with_started_root;

namespace {
constexpr int kVkLeftButton = 0x01;
constexpr int kVkRightButton = 0x02;
constexpr int kVkMiddleButton = 0x04;
constexpr int kVkControl = 0x11;

// The two clear-flag exports tell the developer why they did nothing, and they act on any root
// that has the input device, started or not.
IInputDevice2* input_for_clearing(const char* no_root_line, const char* no_device_line) {
    if (!g_pTARN) {
        platform::output_debug_string(no_root_line);
        return nullptr;
    }
    IInputDevice2* input = g_pTARN->input_device();
    if (!input) platform::output_debug_string(no_device_line);
    return input;
}
}  // namespace

int Key_IsDown(int vk) {
    return with_started_root(0, [&](CTARN& root) { return root.input_device()->IsKeyDown(vk) ? 1 : 0; });
}

int Key_ClearFlag() {
    return with_started_root(0, [](CTARN& root) {
        root.input_device()->ClearAllFlags();
        return 1;
    });
}

void Key_ClearFlagOne(int vk) {
    interfaces::guard_export([&] {
        IInputDevice2* input = input_for_clearing("〓ERROR〓 g_pTARN=NULL ＠ Key_ClearFlagOne\n"_cp932,
                                                  "〓ERROR〓 m_pIInputDevice2=NULL ＠ CTARN::Key_ClearFlagOne\n"_cp932);
        if (input) input->ClearFlag(vk);
    });
}

void Key_ClearFlagNoCtrl() {
    interfaces::guard_export([&] {
        IInputDevice2* input = input_for_clearing("〓ERROR〓 g_pTARN=NULL ＠ Key_ClearFlagNoCtrl\n"_cp932,
                                                  "〓ERROR〓 m_pIInputDevice2=NULL ＠ CTARN::Key_ClearFlagNoCtrl\n"_cp932);
        if (!input) return;
        for (int vk = 0; vk <= 255; ++vk)
            if (vk != kVkControl) input->ClearFlag(vk);
    });
}

// A mouse button counts only while the cursor is over the game: a click elsewhere is not the
// game's.
int KEY_GetState(int vk) {
    return with_started_root(0, [&](CTARN& root) {
        IKeyState* keys = root.key_state();
        if (!keys || !keys->IsKeyDown(vk)) return 0;
        if (vk == kVkLeftButton || vk == kVkRightButton || vk == kVkMiddleButton) {
            int x = 0, y = 0;
            return root.input_device()->GetCursorPos(x, y) ? 1 : 0;
        }
        return 1;
    });
}

// The device writes the script's own variables: off the game it leaves them as they were.
int Mouse_GetPos(int* x, int* y) {
    return with_started_root(0, [&](CTARN& root) {
        int unused_x = 0, unused_y = 0;
        return root.input_device()->GetCursorPos(x ? *x : unused_x, y ? *y : unused_y) ? 1 : 0;
    });
}

void Mouse_GetWheel(int* first, int* second) {
    with_started_root([&](CTARN& root) {
        IMouseWheel* wheel = root.mouse_wheel();
        if (first) *first = wheel->GetForward();
        if (second) *second = wheel->GetBackward();
    });
}

void Mouse_ClearWheel() {
    with_started_root([](CTARN& root) { root.mouse_wheel()->Clear(); });
}

int GetScreenWidth() {
    return with_started_root(0, [](CTARN& root) { return root.main_surface()->GetWidth(); });
}

int GetScreenHeight() {
    return with_started_root(0, [](CTARN& root) { return root.main_surface()->GetHeight(); });
}
