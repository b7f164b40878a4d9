// The pixel fall (49) and the pixel explosion (47). All random choices are made at Begin: every
// old pixel gets a target, below the screen after drifting up to 255 columns right (fall, two
// random calls per pixel) or outward from the centre by 8/8 to 16/8 of its distance (explosion, one
// call). Each frame moves the pixels by (target - own position) * r^2 through a displacement curve
// and lays them, fading out, over the new scene fading in.
#include <algorithm>
#include <stdexcept>

#include "vesperkit/transitions/detail/kinds.h"
#include "vesperkit/transitions/detail/numeric.h"

using namespace vesperkit::transitions;

bool CTransitionPixelMove::Begin(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (!own_table_.build()) return false;
    const int64_t extent = std::max(width, height);
    const int64_t curve_length = explosion_ ? 2 * extent : std::max<int64_t>(int64_t(width) + 256, 2 * int64_t(height));
    const size_t pixels = size_t(width) * size_t(height);
    std::vector<int32_t> curve, tx, ty;
    try {
        curve.resize(size_t(curve_length));
        tx.resize(pixels);
        ty.resize(pixels);
    } catch (const std::exception&) {  // out of memory, or a size beyond what a vector holds
        return false;
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t at = size_t(y) * size_t(width) + size_t(x);
            if (explosion_) {
                const int k = random_.next() % 9 + 8;
                tx[at] = int32_t((int64_t(x) - width / 2) * k / 8 + width / 2);
                ty[at] = int32_t((int64_t(y) - height / 2) * k / 8 + height / 2);
            } else {
                tx[at] = x + (random_.next() & 255);
                ty[at] = height + random_.next() % height;
            }
        }
    curve_.swap(curve);
    target_x_.swap(tx);
    target_y_.swap(ty);
    width_ = width;
    height_ = height;
    offset_ = explosion_ ? int(extent / 2) : 0;
    return true;
}

void CTransitionPixelMove::draw(const Frame& f, float rate) {
    const float s = rate * rate;
    const int64_t length = int64_t(curve_.size());
    for (int64_t i = 0; i < length; ++i)
        curve_[size_t(i)] = trunc_int(double(float(i - offset_) * s) * 65536.0);
    // C(v): v's displacement in 16.16, v counted from the curve's origin.
    auto curve_at = [&](int64_t v) { return int64_t(curve_[size_t(clamp64(v + offset_, 0, length - 1))]); };
    const int a = byte_level(trunc_int(rate * 255.0));
    graph()->CopyPixels(f.destination, 0, 0, f.old_scene, 0, 0, f.width, f.height);
    graph()->BlendConstant(f.destination, 0, 0, f.new_scene, 0, 0, f.width, f.height, a);
    const uint8_t *with_target = own_table_.row(a), *with_old = own_table_.row(255 - a);
    // Later pixels land on earlier ones: each reads the destination as it is by then.
    for (int64_t y = 0; y < f.height; ++y) {
        const int64_t cy = curve_at(y);
        for (int64_t x = 0; x < f.width; ++x) {
            const size_t at = size_t(y) * size_t(width_) + size_t(x);
            const int64_t tx = x + ((curve_at(target_x_[at]) - curve_at(x)) >> 16);
            const int64_t ty = y + ((curve_at(target_y_[at]) - cy) >> 16);
            if (tx < 0 || tx >= f.width || ty < 0 || ty >= f.height) continue;
            uint8_t* d = f.to.at(tx, ty);
            const uint8_t* o = f.prev.at(x, y);
            for (int c = 0; c < 3; ++c) d[c] = uint8_t(with_target[d[c]] + with_old[o[c]]);
        }
    }
}
