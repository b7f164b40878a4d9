#pragma once
// The frame loop's state and the switches scripts set on it: message-skip frame skipping, the
// adaptive over-frame-rate sleep, the inactive-window sleep and the debug memory figures.
#include <cstdint>

#include "interfaces/draw_plugin.h"
#include "interfaces/host.h"
#include "vesperkit/sprites/tarn_engine.h"

namespace vesperkit::frame {

// The switches of the SYSTEM_* exports. Each stores the lowest byte of what the script passed and
// answers that byte unchanged.
enum class SystemSwitch {
    kSleepByInactiveWindow,
    kOverFrameRateSleep,
    kReadMessageSkipping,
    kFrameSkipWhileMessageSkip,
    kInvalidateFrameSkipWhileMessageSkip,
};

// What one frame uses, borrowed from the root for the call.
struct FrameServices {
    ITimer* timer;
    IKeyState* key_state;
    IDrawPluginUpdater* updater;
    CTarnEngine* engine;
    bool debug_mode;
    uint32_t window_process_id;  // the game window's process
};

class FrameLoop {
public:
    // One frame: false when drawing failed.
    bool run_frame(const FrameServices& services);
    // One transition frame at the script's rate: the same housekeeping, but never skipped and
    // without the frame-rate sleep; false when the transition could not draw it.
    bool run_transition_frame(const FrameServices& services, float rate);

    uint8_t system_switch(SystemSwitch which) const;
    // Turning the over-frame-rate sleep on (from off) starts a fresh rate window: the frames were
    // not measured while it was off.
    void set_system_switch(SystemSwitch which, uint8_t value, ITimer* timer);

    // The rate window starts again now (frame counter 0).
    void restart_rate_window(ITimer* timer);

    uint32_t rate_window_start() const { return window_start_; }
    uint32_t adaptive_sleep_ms() const { return adaptive_sleep_; }
    int32_t current_memory_mib() const { return current_memory_mib_; }
    int32_t peak_memory_mib() const { return peak_memory_mib_; }

private:
    uint8_t& switch_byte(SystemSwitch which);
    bool skip_this_frame(IKeyState* key_state);
    void read_memory_figures();
    void sleep_to_frame_rate(ITimer* timer);
    void sleep_while_inactive(const FrameServices& services);

    int32_t frame_count_ = 0;     // frames since the rate window began
    uint32_t window_start_ = 0;   // host ms
    uint32_t adaptive_sleep_ = 0; // ms added to every drawn frame; persists for the process
    uint8_t sleep_by_inactive_window_ = 0;
    uint8_t over_frame_rate_sleep_ = 1;
    uint8_t read_message_skipping_ = 0;
    uint8_t frame_skip_while_message_skip_ = 1;
    uint8_t invalidate_frame_skip_while_message_skip_ = 0;
    int32_t frame_skip_counter_ = 0;
    int32_t frame_skip_period_ = 10;  // one frame in ten is drawn while skipping
    int32_t current_memory_mib_ = 0;
    int32_t peak_memory_mib_ = 0;
};

}  // namespace vesperkit::frame
