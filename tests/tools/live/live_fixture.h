#pragma once
// Live runs inside the test process: SDL's offscreen video driver (or a virtual X server), the
// person's input pushed as SDL events at chosen moments, and every picture the window showed read
// back from the renderer.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/png_codec.h"
#include "live/live_session.h"
#include "parse.h"
#include "runner.h"
#include "support/temp_dir.h"

namespace live_test {

// The colour bytes of a picture (blue, green, red of each pixel, row by row): the main surface's
// fourth byte is not something a window shows.
using Picture = std::vector<uint8_t>;

inline Picture colours(const uint8_t* bgrx, int width, int height, int pitch) {
    Picture p;
    p.reserve(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.insert(p.end(), bgrx + size_t(y) * pitch + x * 4, bgrx + size_t(y) * pitch + x * 4 + 3);
    return p;
}

// Frames that differ from each other: a moving, fading sprite over a wallpaper, one presentation
// every 16 ms of the run's clock, each captured as f-<ms>.png.
inline const char* const kMovingSprite =
    "!capture 1 f\n"
    "SetWP_Color 12 16 40 => 1\n"
    "SP_Create 1 40 30 200 50 50 255 => 1\n"
    "SP_Create 2 20 20 30 220 90 255 => 1\n"
    "SP_SetPos 2 100 70 => 1\n"
    "Update => 1\n!advance 16\n"
    "SP_SetPos 1 60 50 => 1\n"
    "SP_SetBlendRate 1 128 => 1\n"
    "Update => 1\n!advance 16\n"
    "SP_SetPos 1 130 100 => 1\n"
    "SP_SetZ 2 5 => 1\n"
    "Update => 1\n!advance 16\n";

// Sets an environment variable for as long as it lives, then puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() { old_ ? (void)setenv(name_, old_->c_str(), 1) : (void)unsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

inline void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

inline void push_key(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    push(e);
}

inline void push_window_event(Uint32 window, SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window;
    e.window.event = static_cast<Uint8>(what);
    push(e);
}

inline void push_quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
}

// Stands between the runner and the live session: every call goes through, the test keeps each
// picture the window showed, and it acts as the person would at chosen moments.
class Watch final : public vesper_play::Frontend {
public:
    explicit Watch(vesper_play::live::LiveSession& live) : live_(live) { live.window().keep_shown(true); }

    std::function<void(int presents)> after_present;
    std::function<void()> on_pause, on_hold;
    std::vector<Picture> shown;
    int pauses = 0, holds = 0;

    std::vector<vesper_play::Statement> take_input() override { return live_.take_input(); }
    host::AudioSink* audio_sink() override { return live_.audio_sink(); }
    void presented(host::MainSurface& surface) override {
        live_.presented(surface);
        const auto& w = live_.window();
        shown.push_back(colours(w.shown().data(), w.shown_width(), w.shown_height(), w.shown_width() * 4));
        if (after_present) after_present(static_cast<int>(shown.size()));
    }
    void pace(uint32_t tick_ms) override { live_.pace(tick_ms); }
    void pause() override {
        ++pauses;
        if (on_pause) on_pause();
        live_.pause();
    }
    bool closed() override { return live_.closed(); }
    platform::MessageBoxAnswer ask(const platform::MessageBoxRequest& r) override { return live_.ask(r); }
    // The person reads the message and closes the window, so that a failing test ends too.
    void hold(const std::string& message) override {
        ++holds;
        if (on_hold) on_hold();
        push_quit();
        live_.hold(message);
    }

private:
    vesper_play::live::LiveSession& live_;
};

inline vesper_play::Scene scene_of(const std::string& text) {
    std::string error;
    auto scene = vesper_play::parse_scene("live.scene", text, error);
    EXPECT_TRUE(scene) << error;
    return scene ? *scene : vesper_play::Scene{};
}

inline vesper_play::PlayerOptions player_options(const std::string& out_dir, int width, int height) {
    vesper_play::PlayerOptions o;
    o.lib_dir = VK_LIB_DIR;
    o.out_dir = out_dir;
    o.width = width, o.height = height;
    return o;
}

inline std::unique_ptr<vesper_play::live::LiveSession> open_live(int width, int height, bool mute = true) {
    vesper_play::live::LiveOptions o;
    o.width = width, o.height = height, o.mute = mute;
    std::string error;
    auto session = vesper_play::live::LiveSession::open(o, error);
    EXPECT_TRUE(session) << error;
    return session;
}

// Plays a scene live; the runner (and with it every plug-in) is gone when this returns.
inline vesper_play::Outcome play_live(Watch& watch, const vesper_play::PlayerOptions& options, const std::string& text,
                                      std::string* log_out = nullptr) {
    std::ostringstream log;
    vesper_play::Outcome outcome = vesper_play::Outcome::kSceneError;
    {
        vesper_play::Runner runner(options, log, &watch);
        if (runner.start()) outcome = runner.run(scene_of(text));
    }
    if (log_out) *log_out = log.str();
    return outcome;
}

inline int run_command(const std::string& command) {
    const int raw = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The pictures a scene's `!capture 1 PREFIX` wrote into `dir`, in the order they were shown.
inline std::vector<Picture> captured(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix + "-", 0) == 0) names.push_back(entry.path().string());
    }
    std::sort(names.begin(), names.end());  // named by the time of the frame, zero-padded
    std::vector<Picture> pictures;
    for (const std::string& path : names) {
        std::vector<uint8_t> bytes;
        host::Image image;
        EXPECT_TRUE(host::read_file(path, bytes) && host::decode_png(bytes, image)) << path;
        pictures.push_back(colours(image.bgra.data(), image.width, image.height, image.width * 4));
    }
    return pictures;
}

// The same scene played headless by the player program, its presentations captured.
inline std::vector<Picture> headless_frames(const std::string& scene_path, const std::string& out_dir,
                                            const std::string& options) {
    EXPECT_EQ(run_command(std::string(VESPER_PLAY) + " " + scene_path + " --out " + out_dir + " " + options), 0);
    return captured(out_dir, "f");
}

}  // namespace live_test
