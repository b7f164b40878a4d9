#pragma once
// Live mode: the run shown in a window on the real clock, its mix played on the sound device, and
// the person's keyboard, mouse, wheel and joysticks turned into the scene statements that do the same.
#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend.h"
#include "live/live_window.h"
#include "live/sdl_audio_sink.h"

namespace vesper_play::live {

struct LiveOptions {
    std::string title = "vesper-play";
    int width = 800;  // the main surface's size
    int height = 600;
    ScaleFilter filter = ScaleFilter::kNearest;
    bool mute = false;  // no sound device is opened
};

// The key that writes the picture on show as a snapshot (`!frame snapshot-N.png`); the game never
// sees it.
constexpr SDL_Keycode kSnapshotKey = SDLK_F12;

class LiveSession final : public Frontend {
public:
    // Starts SDL's video (and audio unless muted) and opens the window; null with a one-line
    // `error` when there is no display or no sound device.
    static std::unique_ptr<LiveSession> open(const LiveOptions& options, std::string& error);
    // Lets the queued sound play out, then closes the window and the device.
    ~LiveSession() override;
    LiveSession(const LiveSession&) = delete;
    LiveSession& operator=(const LiveSession&) = delete;

    std::vector<Statement> take_input() override;
    host::AudioSink* audio_sink() override { return audio_.get(); }
    void presented(host::MainSurface& surface) override;
    void pace(uint32_t tick_ms) override;
    void pause() override;
    bool closed() override;
    platform::MessageBoxAnswer ask(const platform::MessageBoxRequest& request) override;
    void hold(const std::string& message) override;

    LiveWindow& window() { return *window_; }
    SdlAudioSink* speakers() { return audio_.get(); }

private:
    explicit LiveSession(const LiveOptions& options) : options_(options) {}
    void pump();
    // Handles one event; true when it is a key or button press that ends a pause.
    bool handle(const SDL_Event& e);
    void queue(const std::string& line);
    void move_mouse(int wx, int wy);
    void joystick_added(int device_index);
    void joystick_removed(SDL_JoystickID id);
    int joystick_number(SDL_JoystickID id) const;  // -1 for one not opened here

    LiveOptions options_;
    bool video_ = false, audio_started_ = false, joysticks_started_ = false;
    // The open joysticks; the game numbers them by their place here.
    std::vector<SDL_Joystick*> joysticks_;
    std::unique_ptr<LiveWindow> window_;
    std::unique_ptr<SdlAudioSink> audio_;
    std::vector<Statement> input_;
    bool closed_ = false;
    bool paused_ = false;
    int snapshots_ = 0;
    // Pacing: the run's clock and the real one (SDL's ticks) at the moment they were tied together.
    bool tied_ = false;
    uint32_t run_base_ = 0;
    Uint64 real_base_ = 0;
};

}  // namespace vesper_play::live
