#pragma once
// Writing screen quads as four pre-transformed vertices in triangle-strip order (top-left,
// top-right, bottom-left, bottom-right). Corners are shifted by half a pixel so texel centres land
// on pixel centres; depth 0.5 and rhw 1 throughout.
#include <algorithm>
#include <cstdint>

#include "interfaces/render_device.h"

namespace vesperkit::render {

// ARGB with each byte held to 0..255 first, so an out-of-range rate or brightness cannot spill
// into the neighbouring channel.
inline uint32_t pack_diffuse(int alpha, int red, int green, int blue) {
    auto byte = [](int v) { return uint32_t(std::clamp(v, 0, 255)); };
    return byte(alpha) << 24 | byte(red) << 16 | byte(green) << 8 | byte(blue);
}

struct ScreenPoint {
    float x, y;
};

// The corners as given (strip order), the whole texture rectangle (0, 0)-(u_max, v_max) on them.
inline void write_quad(dx::TransformedVertex* v, const ScreenPoint (&corners)[4], float u_max, float v_max,
                       uint32_t diffuse) {
    const float us[4] = {0.0f, u_max, 0.0f, u_max}, vs[4] = {0.0f, 0.0f, v_max, v_max};
    for (int i = 0; i < 4; ++i) v[i] = {corners[i].x - 0.5f, corners[i].y - 0.5f, 0.5f, 1.0f, diffuse, us[i], vs[i]};
}

// An upright quad at (x, y) of w x h pixels.
inline void write_rect_quad(dx::TransformedVertex* v, float x, float y, float w, float h, float u_max, float v_max,
                            uint32_t diffuse) {
    const ScreenPoint corners[4] = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}};
    write_quad(v, corners, u_max, v_max, diffuse);
}

}  // namespace vesperkit::render
