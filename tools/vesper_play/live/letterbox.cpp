#include "live/letterbox.h"

#include <cstdint>

namespace vesper_play::live {

Rect letterbox(int window_width, int window_height, int picture_width, int picture_height) {
    if (window_width <= 0 || window_height <= 0 || picture_width <= 0 || picture_height <= 0) return {};
    // Compare the two aspect ratios without rounding: ww / wh against pw / ph, in 64 bits.
    const int64_t wide = int64_t(window_width) * picture_height, tall = int64_t(window_height) * picture_width;
    Rect r;
    if (wide >= tall) {  // the window is wider than the picture: bars left and right
        r.height = window_height;
        r.width = static_cast<int>(int64_t(window_height) * picture_width / picture_height);
    } else {
        r.width = window_width;
        r.height = static_cast<int>(int64_t(window_width) * picture_height / picture_width);
    }
    r.x = (window_width - r.width) / 2;
    r.y = (window_height - r.height) / 2;
    return r;
}

bool window_to_picture(const Rect& r, int picture_width, int picture_height, int wx, int wy, int& px, int& py) {
    if (r.width <= 0 || r.height <= 0 || wx < r.x || wy < r.y || wx >= r.x + r.width || wy >= r.y + r.height)
        return false;
    // The picture pixel whose scaled area holds the window pixel.
    px = static_cast<int>(int64_t(wx - r.x) * picture_width / r.width);
    py = static_cast<int>(int64_t(wy - r.y) * picture_height / r.height);
    return true;
}

}  // namespace vesper_play::live
