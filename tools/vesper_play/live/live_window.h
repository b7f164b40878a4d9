#pragma once
// The game's window: the main surface's picture scaled to the window at its aspect ratio, with
// black bars where the shapes differ.
#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "live/letterbox.h"

namespace vesper_play::live {

enum class ScaleFilter { kNearest, kLinear };

class LiveWindow {
public:
    // A resizable window of the picture's size, shrunk to fit the display when it is smaller.
    // Null with `error` set when no window can be made.
    static std::unique_ptr<LiveWindow> open(const std::string& title, int width, int height, ScaleFilter filter,
                                            std::string& error);
    ~LiveWindow();
    LiveWindow(const LiveWindow&) = delete;
    LiveWindow& operator=(const LiveWindow&) = delete;

    // Shows a picture of the window's picture size: 32-bit pixels, bytes blue, green, red, unused.
    void show(const uint8_t* bgrx, int pitch);
    // Draws the last picture again (after a resize or an expose).
    void redraw();
    void set_title(const std::string& utf8);

    Uint32 id() const { return SDL_GetWindowID(window_); }
    SDL_Window* sdl_window() const { return window_; }
    // Where the picture lies in the window's pixels now.
    Rect picture_rect() const;
    // A window position (in the window's own coordinates, as events give them) on the picture.
    bool to_picture(int wx, int wy, int& px, int& py) const;

    // What the window showed last, read back from the renderer before it was presented: the
    // picture's rectangle, 4 bytes a pixel (blue, green, red, 255). Only while keep_shown is on.
    void keep_shown(bool on) { keep_shown_ = on; }
    const std::vector<uint8_t>& shown() const { return shown_; }
    int shown_width() const { return shown_width_; }
    int shown_height() const { return shown_height_; }

private:
    LiveWindow() = default;
    void draw();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    bool keep_shown_ = false;
    std::vector<uint8_t> shown_;
    int shown_width_ = 0, shown_height_ = 0;
};

}  // namespace vesper_play::live
