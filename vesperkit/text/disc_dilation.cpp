#include "vesperkit/text/disc_dilation.h"

#include <algorithm>

namespace vesperkit::text {
namespace {

constexpr int64_t kFar = INT64_C(1) << 60;  // no ink in reach

// One row of the lower envelope of parabolas (Felzenszwalb and Huttenlocher): f holds squared
// vertical distances, d receives squared Euclidean ones. v and z are the envelope's scratch.
void envelope(const int64_t* f, int64_t* d, int n, int64_t* v, double* z) {
    int k = -1;
    for (int q = 0; q < n; ++q) {
        if (f[q] >= kFar) continue;
        while (k >= 0) {
            const double s = (double(f[q] + int64_t(q) * q) - double(f[v[k]] + v[k] * v[k])) / (2.0 * (q - v[k]));
            if (s > z[k]) break;
            --k;
        }
        ++k;
        v[k] = q;
        z[k] = k == 0 ? -1e300 : (double(f[q] + int64_t(q) * q) - double(f[v[k - 1]] + v[k - 1] * v[k - 1])) /
                                     (2.0 * (q - v[k - 1]));
        z[k + 1] = 1e300;
    }
    if (k < 0) {
        std::fill(d, d + n, kFar);
        return;
    }
    int j = 0;
    for (int q = 0; q < n; ++q) {
        while (z[j + 1] < q) ++j;
        const int64_t dx = q - v[j];
        d[q] = dx * dx + f[v[j]];
    }
}

}  // namespace

bool dilate_disc(const MaskView& mask, int margin, double radius, uint8_t* layer, int layer_w, int layer_h,
                 std::vector<int64_t>& work) {
    if (layer_w <= 0 || layer_h <= 0 || radius < 0) return true;
    const double r2 = radius * radius;
    const size_t w = size_t(layer_w), h = size_t(layer_h);
    std::vector<double> z;
    try {
        if (work.size() < w * h + 2 * std::max(w, h) + 2) work.resize(w * h + 2 * std::max(w, h) + 2);
        z.resize(std::max(w, h) + 2);
    } catch (...) {
        return false;
    }
    int64_t* g = work.data();  // squared vertical distance to ink, per layer pixel
    int64_t* row_d = g + w * h;
    int64_t* v = row_d + std::max(w, h);

    auto ink = [&](int64_t x, int64_t y) {
        const int64_t mx = x - margin, my = y - margin;
        return mx >= 0 && my >= 0 && mx < mask.width && my < mask.height && mask.bits[my * mask.pitch + mx] != 0;
    };
    // Columns: nearest ink above and below, in two sweeps.
    for (size_t x = 0; x < w; ++x) {
        int64_t last = -kFar;
        for (size_t y = 0; y < h; ++y) {
            if (ink(int64_t(x), int64_t(y))) last = int64_t(y);
            g[y * w + x] = last == -kFar ? kFar : int64_t(y) - last;
        }
        last = kFar;
        for (size_t y = h; y-- > 0;) {
            if (ink(int64_t(x), int64_t(y))) last = int64_t(y);
            if (last != kFar) g[y * w + x] = std::min(g[y * w + x], last - int64_t(y));
        }
        for (size_t y = 0; y < h; ++y) {
            int64_t& d = g[y * w + x];
            d = d >= kFar ? kFar : d * d;
        }
    }
    // Rows: the envelope gives the squared distance to the nearest ink anywhere.
    for (size_t y = 0; y < h; ++y) {
        envelope(g + y * w, row_d, layer_w, v, z.data());
        uint8_t* out = layer + y * w;
        for (size_t x = 0; x < w; ++x)
            if (row_d[x] < kFar && double(row_d[x]) <= r2) out[x] = 255;
    }
    return true;
}

}  // namespace vesperkit::text
