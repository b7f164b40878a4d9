// The logo player's drawing table on 32-bit surfaces; surfaces of another depth are left alone.
// Copies, fills and blends are IGraph3's own, clipped to both surfaces the same way, with one
// difference: an alpha blend weighs a source without alpha plane by its fourth bytes. Opacities are
// kept to 0-255. Stretching samples the nearest source pixel to each destination pixel's centre and
// blends whole rows of the samples.
#include "logo_graph.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "blend.h"
#include "clip.h"
#include "graph_primitives.h"
#include "host/event_log.h"
#include "host/ref_counted.h"
#include "platform/faults.h"

namespace host {
namespace {

bool is_32_bit(ISurface* surface) { return surface && surface->GetBitsPerPixel() == 32; }

// A 32-bit pixel plane, with the alpha plane when the surface has one, for the stretched draws.
struct Plane {
    uint8_t* pixels = nullptr;
    int64_t pitch = 0;
    uint8_t* alpha = nullptr;
    int64_t alpha_pitch = 0;
    int width = 0, height = 0;

    uint8_t* pixel(int64_t x, int64_t y) const { return pixels + y * pitch + x * 4; }
    // The weight of a source pixel: its alpha byte, else its fourth byte.
    uint8_t weight(int64_t x, int64_t y) const { return alpha ? alpha[y * alpha_pitch + x] : pixel(x, y)[3]; }
};

bool plane_of(ISurface* surface, Plane& plane) {
    if (!is_32_bit(surface)) return false;
    plane.width = surface->GetWidth();
    plane.height = surface->GetHeight();
    plane.pixels = surface->GetPixelAddress(0, 0);
    plane.pitch = surface->GetPitch();
    if (plane.width <= 0 || plane.height <= 0 || !plane.pixels || plane.pitch < int64_t(plane.width) * 4) return false;
    if (surface->HasAlphaMap()) {
        plane.alpha = surface->GetAlphaAddress(0, 0);
        plane.alpha_pitch = surface->GetAlphaPitch();
        if (plane.alpha_pitch < plane.width) plane.alpha = nullptr;
    }
    return true;
}

// Pixels whose centre lies in [start, start + size), for a rectangle given in floating point.
bool covered(double start, double size, int limit, int64_t& first, int64_t& end) {
    if (!(size > 0) || !std::isfinite(start) || !std::isfinite(size)) return false;
    first = std::max<int64_t>(0, static_cast<int64_t>(std::ceil(std::max(start - 0.5, -1.0))));
    end = std::min<int64_t>(limit, static_cast<int64_t>(std::ceil(std::min(start + size - 0.5, double(limit)))));
    return first < end;
}

// The source pixel nearest to destination pixel `d`, kept inside [0, limit).
int64_t sample(int64_t d, double start, double size, double source_start, double source_size, int limit) {
    const double at = source_start + (d + 0.5 - start) * source_size / size;
    const double floored = std::floor(at);
    if (!(floored >= 0)) return 0;
    return floored >= limit ? limit - 1 : static_cast<int64_t>(floored);
}

class LogoGraph : public RefCounted<ILogoGraph> {
public:
    LogoGraph() : RefCounted("ILogoGraph") {}

    bool Init() override {
        record("Lattix.ILogoGraph.Init");
        return !platform::should_fail("ILogoGraph.Init");
    }
    void SetSetting(int value) override { record("Lattix.ILogoGraph.SetSetting " + std::to_string(value)); }

    void Copy(ISurface* dst, int dx, int dy, ISurface* src, int sx, int sy, int w, int h) override {
        if (is_32_bit(dst) && is_32_bit(src)) graph::copy_pixels(dst, dx, dy, src, sx, sy, w, h);
    }

    void BlendConst(ISurface* dst, int dx, int dy, ISurface* src, int sx, int sy, int w, int h,
                    int opacity) override {
        graph::blend(graph::BlendOp::kRate, dst, dx, dy, src, sx, sy, w, h, opacity);
    }
    void BlendAlpha(ISurface* dst, int dx, int dy, ISurface* src, int sx, int sy, int w, int h) override {
        graph::blend(graph::BlendOp::kAlphaMap, dst, dx, dy, src, sx, sy, w, h, 255, kByFourthBytes);
    }
    void BlendAlphaOpacity(ISurface* dst, int dx, int dy, ISurface* src, int sx, int sy, int w, int h,
                           int opacity) override {
        graph::blend(graph::BlendOp::kAlphaMapRate, dst, dx, dy, src, sx, sy, w, h, opacity, kByFourthBytes);
    }

    void Fill(ISurface* dst, int x, int y, int w, int h, int r, int g, int b) override {
        if (is_32_bit(dst)) graph::fill_rect(dst, x, y, w, h, r, g, b);
    }

    void BlendFill(ISurface* dst, int x, int y, int w, int h, int r, int g, int b, int opacity) override {
        if (!is_32_bit(dst) || !dst->HasPixel()) return;
        graph::Area a{x, y, 0, 0, w, h};
        if (!graph::clip(a, dst, nullptr)) return;
        // One row of the colour, blended onto each row of the rectangle at the opacity.
        std::vector<uint8_t> colour(size_t(a.w) * 4);
        for (size_t i = 0; i < colour.size(); i += 4) {
            colour[i] = static_cast<uint8_t>(b), colour[i + 1] = static_cast<uint8_t>(g);
            colour[i + 2] = static_cast<uint8_t>(r);
        }
        const graph::BlendRow row = graph::blend_row(graph::BlendOp::kRate);
        for (int64_t j = 0; j < a.h; ++j)
            if (uint8_t* d = dst->GetPixelAddress(int(a.dx), int(a.dy + j)))
                row(d, colour.data(), nullptr, int(a.w), std::clamp(opacity, 0, 255));
    }

    void StretchBlendAlpha(ISurface* dst, int x, int y, int w, int h, ISurface* src, int sx, int sy, int sw,
                           int sh) override {
        Plane d, s;
        if (!plane_of(dst, d) || !plane_of(src, s) || sw <= 0 || sh <= 0) return;
        const graph::BlendRow row = graph::blend_row(graph::BlendOp::kAlphaMap);
        std::vector<uint8_t> pixels, weights;
        stretch(d, x, y, w, h, s, sx, sy, sw, sh, [&](int64_t j, int64_t v, int64_t x0, const std::vector<int64_t>& us) {
            // The row's samples and their weights, gathered, then blended as one row.
            pixels.resize(us.size() * 4);
            weights.resize(us.size());
            for (size_t i = 0; i < us.size(); ++i) {
                std::copy_n(s.pixel(us[i], v), 4, pixels.data() + i * 4);
                weights[i] = s.weight(us[i], v);
            }
            row(d.pixel(x0, j), pixels.data(), weights.data(), int(us.size()), 255);
        });
    }

    void StretchCopy(ISurface* dst, float x, float y, float w, float h, ISurface* src, float sx, float sy, float sw,
                     float sh) override {
        Plane d, s;
        if (!plane_of(dst, d) || !plane_of(src, s)) return;
        stretch(d, x, y, w, h, s, sx, sy, sw, sh, [&](int64_t j, int64_t v, int64_t x0, const std::vector<int64_t>& us) {
            for (size_t i = 0; i < us.size(); ++i) std::copy_n(s.pixel(us[i], v), 4, d.pixel(x0 + int64_t(i), j));
        });
    }

    void StretchCopyAlpha(ISurface* dst, float x, float y, float w, float h, ISurface* src, float sx, float sy,
                          float sw, float sh) override {
        Plane d, s;
        if (!plane_of(dst, d) || !plane_of(src, s) || !d.alpha) return;
        stretch(d, x, y, w, h, s, sx, sy, sw, sh, [&](int64_t j, int64_t v, int64_t x0, const std::vector<int64_t>& us) {
            uint8_t* out = d.alpha + j * d.alpha_pitch + x0;
            for (size_t i = 0; i < us.size(); ++i) out[i] = s.weight(us[i], v);
        });
    }

private:
    static constexpr graph::MissingAlphaMap kByFourthBytes = graph::MissingAlphaMap::kFourthBytes;

    // Calls put_row(j, v, x0, us) for every destination row j of the clipped rectangle, with v its
    // nearest source row and us the nearest source column of each destination pixel from x0 on, all
    // kept inside the source surface.
    template <class PutRow>
    static void stretch(const Plane& d, double x, double y, double w, double h, const Plane& s, double sx, double sy,
                        double sw, double sh, PutRow put_row) {
        if (!(sw > 0) || !(sh > 0) || !std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(sw) ||
            !std::isfinite(sh))
            return;
        int64_t x0, x1, y0, y1;
        if (!covered(x, w, d.width, x0, x1) || !covered(y, h, d.height, y0, y1)) return;
        std::vector<int64_t> us(size_t(x1 - x0));
        for (int64_t i = x0; i < x1; ++i) us[size_t(i - x0)] = sample(i, x, w, sx, sw, s.width);
        for (int64_t j = y0; j < y1; ++j) put_row(j, sample(j, y, h, sy, sh, s.height), x0, us);
    }
};

}  // namespace

ILogoGraph* create_logo_graph() { return new LogoGraph; }

}  // namespace host
