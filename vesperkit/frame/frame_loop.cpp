// One frame: message-skip frame skipping, the draw plug-ins, drawing, the debug memory figures and
// the sleeps that keep the frame rate and spare the machine while the game is not in front.
#include "vesperkit/frame/frame_loop.h"

#include "platform/clock.h"
#include "platform/process.h"
#include "platform/window.h"

namespace vesperkit::frame {
namespace {
constexpr int kVkControl = 0x11;
constexpr uint32_t kInactiveSleepMs = 50;
constexpr uint32_t kRateWindowMs = 3000;
constexpr int kTooFast = 90;  // frames per second
constexpr int kTooSlow = 60;
constexpr uint32_t kNoProcess = 0xFFFFFFFFu;

// Window times come from the host timer when one is given, otherwise from the platform tick count;
// the rate window's start and its later checks must use the same source.
uint32_t now(ITimer* timer) { return timer ? timer->Get() : platform::tick_count(); }
}  // namespace

uint8_t& FrameLoop::switch_byte(SystemSwitch which) {
    switch (which) {
        case SystemSwitch::kSleepByInactiveWindow: return sleep_by_inactive_window_;
        case SystemSwitch::kOverFrameRateSleep: return over_frame_rate_sleep_;
        case SystemSwitch::kReadMessageSkipping: return read_message_skipping_;
        case SystemSwitch::kFrameSkipWhileMessageSkip: return frame_skip_while_message_skip_;
        case SystemSwitch::kInvalidateFrameSkipWhileMessageSkip: return invalidate_frame_skip_while_message_skip_;
    }
    // Reached only for a value outside the enum; it then reads and writes the inactive-window
    // switch.
    return sleep_by_inactive_window_;
}

uint8_t FrameLoop::system_switch(SystemSwitch which) const {
    return const_cast<FrameLoop*>(this)->switch_byte(which);
}

void FrameLoop::set_system_switch(SystemSwitch which, uint8_t value, ITimer* timer) {
    // The old state is read before the write, so only an off-to-on change restarts the window;
    // writing 1 while the sleep is already on keeps the running measurement.
    const bool sleep_was_on = over_frame_rate_sleep_ != 0;
    switch_byte(which) = value;
    if (which == SystemSwitch::kOverFrameRateSleep && !sleep_was_on && value) restart_rate_window(timer);
}

void FrameLoop::restart_rate_window(ITimer* timer) {
    frame_count_ = 0;
    window_start_ = now(timer);
}

bool FrameLoop::skip_this_frame(IKeyState* key_state) {
    if (invalidate_frame_skip_while_message_skip_ || !frame_skip_while_message_skip_) return false;
    const bool message_skipping = read_message_skipping_ || (key_state && key_state->IsKeyDown(kVkControl));
    if (!message_skipping) return false;
    // With a period of 10, the counter's values 1 to 9 skip and the tenth draws and resets, so one
    // frame in ten is drawn while message skipping.
    if (++frame_skip_counter_ < frame_skip_period_) return true;
    frame_skip_counter_ = 0;
    return false;
}

void FrameLoop::read_memory_figures() {
    const auto memory = platform::process_memory();
    // Shifting by 20 gives MiB, e.g. 157286400 bytes gives 150; unreadable figures give 0, and the
    // peak keeps its larger earlier value.
    const int32_t mib = memory ? static_cast<int32_t>(memory->peak_working_set_bytes >> 20) : 0;
    current_memory_mib_ = mib;
    if (mib > peak_memory_mib_) peak_memory_mib_ = mib;
}

void FrameLoop::sleep_to_frame_rate(ITimer* timer) {
    // The unsigned subtraction still gives the elapsed time when the tick count wraps around.
    if (now(timer) - window_start_ < kRateWindowMs) {
        platform::sleep(adaptive_sleep_);
        return;
    }
    // Frames over 3000 ms, e.g. 300 frames gives 100 per second, above 90, so one more ms of
    // sleep; 150 gives 50, so one less; 60 to 90 leaves it unchanged.
    const int rate = static_cast<int>(int64_t(frame_count_) * 1000 / kRateWindowMs);
    if (rate > kTooFast)
        ++adaptive_sleep_;
    else if (rate < kTooSlow && adaptive_sleep_ > 0)
        --adaptive_sleep_;
    platform::sleep(adaptive_sleep_);
    restart_rate_window(timer);
}

bool FrameLoop::run_frame(const FrameServices& services) {
    ++frame_count_;
    if (skip_this_frame(services.key_state)) {
        // A skipped frame is not drawn, so it must not count towards the drawn frame rate.
        restart_rate_window(services.timer);
        services.engine->frame_rate().count_frame();
        return true;
    }
    services.updater->Update();
    // A failed draw returns at once, without the memory figures and without any sleep.
    if (!services.engine->DrawFrame()) return false;
    if (services.debug_mode) read_memory_figures();
    sleep_while_inactive(services);
    if (over_frame_rate_sleep_) sleep_to_frame_rate(services.timer);
    // Every drawn frame also sleeps 1 ms, even with both other sleeps off.
    platform::sleep(1);
    return true;
}

bool FrameLoop::run_transition_frame(const FrameServices& services, float rate) {
    ++frame_count_;
    services.updater->Update();
    // Transition frames still add to the frame count, although they never take the frame-rate
    // sleep.
    if (!services.engine->TransUpdate(rate)) return false;
    if (services.debug_mode) read_memory_figures();
    sleep_while_inactive(services);
    platform::sleep(1);
    return true;
}

void FrameLoop::sleep_while_inactive(const FrameServices& services) {
    if (!sleep_by_inactive_window_) return;
    const WindowHandle active = platform::active_window();
    // With no active window the owner is kNoProcess; any owner other than the game window's
    // process costs 50 ms.
    const uint32_t owner = active ? platform::window_process_id(active) : kNoProcess;
    if (owner != services.window_process_id) platform::sleep(kInactiveSleepMs);
}

}  // namespace vesperkit::frame
