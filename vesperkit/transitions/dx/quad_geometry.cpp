/*
 * Computes the cross-fade alpha, the turning quad's corners and the pushing edge from a rate,
 * using only arithmetic and no device.
 */
#include "vesperkit/transitions/dx/quad_geometry.h"

#include <cmath>

#include "vesperkit/transitions/detail/numeric.h"

namespace vesperkit::transitions {

int cross_fade_alpha(float rate) {
    const float scaled = rate * 255.0f;
    // Negative rates and NaN fail this test and give 0. Rate 0.5 gives 127.5, which is truncated
    // to 127.
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= 255.0f) return 255;
    return int(scaled);
}

QuadCorners rotate_z_corners(int width, int height, float rate, bool in, bool reverse) {
    const float direction = reverse ? 1.0f : -1.0f;
    const float radians = rate * 360.0f * direction * kPi / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    const float scale = in ? rate : 1.0f - rate;
    // The halves are whole pixels: a width of 641 gives hw 320.
    const float hw = float(width / 2), hh = float(height / 2);
    const QuadCorner from[4] = {{-hw, -hh}, {hw, -hh}, {-hw, hh}, {hw, hh}};
    QuadCorners to;
    for (int i = 0; i < 4; ++i) {
        // Each corner is rotated about the centre, then scaled, then moved back; with in at rate 0
        // all four collapse onto (hw, hh).
        to[i].x = (from[i].x * c - from[i].y * s) * scale + hw;
        to[i].y = (from[i].x * s + from[i].y * c) * scale + hh;
    }
    return to;
}

int stretch_edge(int width, float rate, bool from_right) {
    const float r = from_right ? 1.0f - rate : rate;
    // Rate 0.25 on a width of 640 gives 160, or 480 when from_right.
    return trunc_int(double(float(width) * r));
}

}  // namespace vesperkit::transitions
