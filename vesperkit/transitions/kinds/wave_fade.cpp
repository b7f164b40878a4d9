// The wave cross-fades: two-axis waves (31) and per-row horizontal waves with a vertical scroll
// (39). Both swell to the middle and settle, so their ends show the old and the new scene in place.
// Offsets are kept in 64 bits: a rate far outside 0-1 makes amplitudes near the int limits.
#include <cmath>

#include "vesperkit/transitions/detail/kinds.h"
#include "vesperkit/transitions/detail/numeric.h"

using namespace vesperkit::transitions;

bool CTransitionCrossFadeUneune::Begin(int width, int height) {
    if (width < 0 || height < 0) return false;
    column_offsets_.assign(size_t(width), 0);
    row_offsets_.assign(size_t(height), 0);
    width_ = width;
    height_ = height;
    return true;
}

void CTransitionCrossFadeUneune::draw(const Frame& f, float rate) {
    const int64_t w = f.width, h = f.height;
    const int a = byte_level(trunc_int(rate * 255.0));
    const uint8_t *with_new = table().row(a), *with_old = table().row(255 - a);
    const float t = rate < 0.5f ? rate : 1.0f - rate;
    const int amplitude = trunc_int(float(2 * (w / 16)) * t);
    const float waves = float(32 * t + 1);
    // The row waves are also measured against the width, so both axes have the same wavelength.
    for (int64_t x = 0; x < w; ++x) {
        const float degrees = float((x - w / 2) * 360) * waves / float(w);
        column_offsets_[size_t(x)] = trunc_int(amplitude * std::sin(degrees * kPi / 180.0f));
    }
    for (int64_t y = 0; y < h; ++y) {
        const float degrees = float((y - h / 2) * 360) * waves / float(w);
        row_offsets_[size_t(y)] = trunc_int(amplitude * std::sin(degrees * kPi / 180.0f));
    }
    for (int64_t y = 0; y < h; ++y)
        for (int64_t x = 0; x < w; ++x) {
            const int64_t sx = x + row_offsets_[size_t(y)], sy = y + column_offsets_[size_t(x)];
            if (sx < 0 || sx >= w || sy < 0 || sy >= h) continue;
            const uint8_t *o = f.prev.at(sx, sy), *n = f.next.at(sx, sy);
            uint8_t* d = f.to.at(x, y);
            for (int c = 0; c < 3; ++c) d[c] = uint8_t(with_old[o[c]] + with_new[n[c]]);
        }
}

void CTransitionCrossFadeUneuneY::draw(const Frame& f, float rate) {
    const int64_t w = f.width, h = f.height;
    const int a = byte_level(trunc_int(rate * 255.0));
    const float t = rate < 0.5f ? rate : 1.0f - rate;
    const float half = float(w / 2);
    const float phase = 1440 * rate;
    const int64_t shift = trunc_int(rate * float(h));
    auto offset = [&](int64_t wave_degrees, float extra_degrees) {
        const float radians = float((float(wave_degrees) + phase + extra_degrees) * kPi / 180.0);
        return int64_t(trunc_int(float(std::sin(radians)) * half * t * 2));
    };
    // One row piece of a scene shifted by o, laid over destination row y.
    auto lay = [&](ISurface* scene, int64_t source_row, int64_t y, int64_t o, int opacity) {
        const int64_t to_x = o < 0 ? 0 : o, from_x = o < 0 ? -o : 0, length = o < 0 ? w + o : w - o;
        if (length <= 0) return;
        graph()->BlendConstant(f.destination, int(to_x), int(y), scene, int(from_x), int(source_row), int(length), 1,
                               opacity);
    };
    for (int64_t y = 0; y < h; ++y) {
        const int64_t sy = wrap(y + shift, h);
        lay(f.old_scene, sy, y, offset(720 * y / h, 0.0f), 255 - a);
        lay(f.new_scene, sy, y, offset(360 * y / h, 90.0f), a);
    }
}
