// Exports of the frame update, timing and the system switches.
#include "vesperkit/exports.h"
#include "vesperkit/frame/started_root.h"

using vesperkit::frame::SystemSwitch;
using vesperkit::frame::with_started_root;

namespace {

// Switches keep the lowest byte of what the script passed; getters give that byte back.
uint8_t low_byte(int value) { return static_cast<uint8_t>(value); }

// Gives back the stored byte widened to int, so the script sees 0 to 255 and 0 without a started
// root.
int get_switch(SystemSwitch which) {
    return with_started_root(0, [&](CTARN& root) { return int(root.system_switch(which)); });
}

// Example: 257 is stored as 1 and -1 as 255, which the getter then returns.
void set_switch(SystemSwitch which, int value) {
    with_started_root([&](CTARN& root) { root.set_system_switch(which, low_byte(value)); });
}

}  // namespace

// Answers 1 when the root's Update reports true, and 0 otherwise or without a started root.
int Update() {
    return with_started_root(0, [](CTARN& root) { return root.Update() ? 1 : 0; });
}

// Without a started root the script reads 0.0.
float FPS_Get() {
    return with_started_root(0.0f, [](CTARN& root) { return root.engine()->frame_rate().fps(); });
}

int FPS_GetShow() {
    return with_started_root(0, [](CTARN& root) { return int(root.engine()->show_frame_rate()); });
}

// The same low-byte truncation as the system switches: 256 turns the display off.
void FPS_SetShow(int show) {
    with_started_root([&](CTARN& root) { root.engine()->set_show_frame_rate(low_byte(show)); });
}

// The timer may be absent, and then the script reads 0, as it does without a root.
int Timer_Get() {
    return with_started_root(0, [](CTARN& root) { return root.timer() ? static_cast<int>(root.timer()->Get()) : 0; });
}

int SYSTEM_IsResetOnce() {
    // Both the reset flag object and its answer must be present for a 1.
    return with_started_root(0, [](CTARN& root) { return root.reset_flag() && root.reset_flag()->IsResetOnce() ? 1 : 0; });
}

// Each getter and setter pair maps one SystemSwitch value onto get_switch and set_switch, so all
// five keep only the low byte.
int SYSTEM_GetConfigSleepByInactiveWindow() { return get_switch(SystemSwitch::kSleepByInactiveWindow); }
void SYSTEM_SetConfigSleepByInactiveWindow(int on) { set_switch(SystemSwitch::kSleepByInactiveWindow, on); }
int SYSTEM_GetConfigOverFrameRateSleep() { return get_switch(SystemSwitch::kOverFrameRateSleep); }
void SYSTEM_SetConfigOverFrameRateSleep(int on) { set_switch(SystemSwitch::kOverFrameRateSleep, on); }
int SYSTEM_GetReadMessageSkipping() { return get_switch(SystemSwitch::kReadMessageSkipping); }
void SYSTEM_SetReadMessageSkipping(int on) { set_switch(SystemSwitch::kReadMessageSkipping, on); }
int SYSTEM_GetConfigFrameSkipWhileMessageSkip() { return get_switch(SystemSwitch::kFrameSkipWhileMessageSkip); }
void SYSTEM_SetConfigFrameSkipWhileMessageSkip(int on) { set_switch(SystemSwitch::kFrameSkipWhileMessageSkip, on); }
int SYSTEM_GetInvalidateFrameSkipWhileMessageSkip() {
    return get_switch(SystemSwitch::kInvalidateFrameSkipWhileMessageSkip);
}
void SYSTEM_SetInvalidateFrameSkipWhileMessageSkip(int on) {
    set_switch(SystemSwitch::kInvalidateFrameSkipWhileMessageSkip, on);
}

// Fill figure of the last composed frame: bytes written (four per pixel) in KiB.
int Debug_GetFillRate() {
    return with_started_root(0, [](CTARN& root) {
        const CTarnEngine* engine = root.engine();
        // Only view mode 0 is measured; any other mode answers 0.
        if (engine->view_mode() != 0) return 0;
        const auto& fill = engine->fill_counters();
        // Integer division truncates: 300000 opaque plus 200000 blended gives 2000000 bytes, which
        // is 1953 KiB.
        return static_cast<int>((fill.opaque + fill.blended) * 4 / 1024);
    });
}
