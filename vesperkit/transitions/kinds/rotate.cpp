// Rotation with zoom about the screen centre: out (20, 22) turns the old scene away over the new,
// in (21, 23) turns the new scene in over the old; reverse turns the other way. Sampling is nearest
// neighbour, stepped in 20.12 fixed point along each row (64 bits, so no step overflows).
#include <cmath>

#include "vesperkit/transitions/detail/kinds.h"
#include "vesperkit/transitions/detail/numeric.h"

using namespace vesperkit::transitions;

namespace {

// Below this scale the turning scene is too small to draw; the background shows alone.
constexpr float kMinimumScale = 0.01f;

// Sines and cosines this small are rounding left over from a whole or half turn; taking them as 0
// keeps a full turn from shifting the picture by a pixel.
float snapped(float v) { return std::fabs(v) < 1e-6f ? 0.0f : v; }

void rotate(const Frame& f, const Pixels& background, const Pixels& turned, float degrees, float scale) {
    const float radians = degrees * kPi / 180.0f;
    const float c = snapped(std::cos(radians)), sn = snapped(std::sin(radians));
    const int64_t w = f.width, h = f.height, cx = w / 2, cy = h / 2;
    const float k = 1 / scale;
    const int64_t du = trunc_int(k * c * 4096), dv = trunc_int(k * sn * 4096);
    for (int64_t y = 0; y < h; ++y) {
        const float ry = float(y - cy);
        int64_t u = trunc_int(((float(-cx) * c - ry * sn) * k + float(cx)) * 4096);
        int64_t v = trunc_int(((ry * c + float(-cx) * sn) * k + float(cy)) * 4096);
        for (int64_t x = 0; x < w; ++x, u += du, v += dv) {
            const int64_t iu = u >> 12, iv = v >> 12;
            const bool inside = iu >= 0 && iu < w && iv >= 0 && iv < h;
            put_colour(f.to.at(x, y), inside ? turned.at(iu, iv) : background.at(x, y));
        }
    }
}

}  // namespace

void CTransitionRotate::draw(const Frame& f, float rate) {
    const float direction = reverse_ ? -1.0f : 1.0f;
    const float scale = in_ ? rate : 1 - rate;
    const Pixels& background = in_ ? f.prev : f.next;
    if (!(scale >= kMinimumScale)) {
        for (int64_t y = 0; y < f.height; ++y)
            for (int64_t x = 0; x < f.width; ++x) put_colour(f.to.at(x, y), background.at(x, y));
        return;
    }
    rotate(f, background, in_ ? f.next : f.prev, rate * 360 * direction, scale);
}
