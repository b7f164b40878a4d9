#include "live/live_window.h"

#include <cstring>

namespace vesper_play::live {

std::unique_ptr<LiveWindow> LiveWindow::open(const std::string& title, int width, int height, ScaleFilter filter,
                                             std::string& error) {
    // The offscreen and dummy drivers have no GPU behind them: drawing through OpenGL there only
    // loads a software GL for nothing. Draw in software, into the window's own framebuffer.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
    std::unique_ptr<LiveWindow> w(new LiveWindow);
    w->width_ = width;
    w->height_ = height;
    int window_width = width, window_height = height;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const Rect fit = letterbox(usable.w, usable.h, width, height);
        if (fit.width < width) window_width = fit.width, window_height = fit.height;
    }
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window_width,
                                  window_height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // No vsync: the run's own clock paces the frames, and a present must never wait a refresh.
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED);
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (w->renderer_)
        w->texture_ = SDL_CreateTexture(w->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width,
                                        height);
    if (!w->texture_) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return nullptr;
    }
    // The fourth byte of the main surface is not a window alpha: draw the picture opaque.
    SDL_SetTextureBlendMode(w->texture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(w->texture_, filter == ScaleFilter::kLinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // A black picture until the engine presents its first frame.
    std::vector<uint8_t> black(size_t(width) * height * 4, 0);
    w->show(black.data(), width * 4);
    return w;
}

LiveWindow::~LiveWindow() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

void LiveWindow::show(const uint8_t* bgrx, int pitch) {
    // ARGB8888 is, on a little-endian machine, the surface's own byte order.
    SDL_UpdateTexture(texture_, nullptr, bgrx, pitch);
    draw();
}

void LiveWindow::redraw() { draw(); }

void LiveWindow::set_title(const std::string& utf8) { SDL_SetWindowTitle(window_, utf8.c_str()); }

Rect LiveWindow::picture_rect() const {
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    return letterbox(out_w, out_h, width_, height_);
}

bool LiveWindow::to_picture(int wx, int wy, int& px, int& py) const {
    // Events come in window coordinates, which differ from the renderer's pixels on a high-density
    // display: scale them first.
    int win_w = 0, win_h = 0, out_w = 0, out_h = 0;
    SDL_GetWindowSize(window_, &win_w, &win_h);
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    if (win_w <= 0 || win_h <= 0) return false;
    const int ox = static_cast<int>(int64_t(wx) * out_w / win_w), oy = static_cast<int>(int64_t(wy) * out_h / win_h);
    return window_to_picture(letterbox(out_w, out_h, width_, height_), width_, height_, ox, oy, px, py);
}

void LiveWindow::draw() {
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    const Rect r = letterbox(out_w, out_h, width_, height_);
    const SDL_Rect dst{r.x, r.y, r.width, r.height};
    // Bars only where the picture leaves some: a full clear would write every pixel twice.
    if (r.width != out_w || r.height != out_h) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    if (keep_shown_ && r.width > 0 && r.height > 0) {
        // Read before presenting: after it the back buffer's contents are undefined.
        shown_.resize(size_t(r.width) * r.height * 4);
        if (SDL_RenderReadPixels(renderer_, &dst, SDL_PIXELFORMAT_ARGB8888, shown_.data(), r.width * 4) == 0) {
            shown_width_ = r.width;
            shown_height_ = r.height;
        } else {
            shown_.clear();
            shown_width_ = shown_height_ = 0;
        }
    }
    SDL_RenderPresent(renderer_);
}

}  // namespace vesper_play::live
