#include "raster.h"

#include <algorithm>
#include <cmath>

#include "rows.h"
#include "shade.h"

namespace host::device::soft {
namespace {

constexpr int kSubpixel = 256;        // fixed-point vertex positions: 8 bits of fraction
constexpr double kTexelLimit = 1 << 29;  // texel coordinates are clamped to this, so fixed-point sums stay in range

int64_t floor_div(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }  // b > 0
int64_t ceil_div(int64_t a, int64_t b) { return -floor_div(-a, b); }

// A texel coordinate in 32.32 fixed point; NaN reads as 0.
Fixed to_fixed(double texels) {
    if (!(texels == texels)) return 0;
    const double scaled = std::clamp(texels, -kTexelLimit, kTexelLimit) * double(kFixedOne);
    return Fixed(scaled + (scaled < 0 ? -0.5 : 0.5));  // to nearest, halves away from zero
}

// An attribute as a plane over the screen: value(x, y) = at0 + ddx (x - x0) + ddy (y - y0).
struct Plane {
    double at0 = 0, ddx = 0, ddy = 0;
    double at(double x, double y, double x0, double y0) const { return at0 + ddx * (x - x0) + ddy * (y - y0); }
};

struct Setup {
    double x0, y0, det, e1x, e1y, e2x, e2y;
    Plane plane(double f0, double f1, double f2) const {
        const double d1 = f1 - f0, d2 = f2 - f0;
        return {f0, (d1 * e2y - d2 * e1y) / det, (d2 * e1x - d1 * e2x) / det};
    }
};

struct Edge {
    int64_t dx, dy, px, py;
    bool top_left;
};

uint32_t channel_at(const Plane& p, double x, double y, const Setup& s) {
    const double v = std::nearbyint(p.at(x, y, s.x0, s.y0));
    return uint32_t(std::clamp(v == v ? v : 0.0, 0.0, 255.0));
}

void draw_triangle(const DrawState& state, const Texture* texture, dx::TransformedVertex a, dx::TransformedVertex b,
                   dx::TransformedVertex c) {
    SurfaceObject& target = *state.target;
    auto fx = [](float v) { return int64_t(std::llround(double(v) * kSubpixel)); };
    int64_t ax = fx(a.x), ay = fx(a.y), bx = fx(b.x), by = fx(b.y), cx = fx(c.x), cy = fx(c.y);
    const int64_t area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    if (area == 0) return;  // vanished when snapped
    if (area < 0) {         // make the turn clockwise (y downwards), so the inside is positive
        std::swap(b, c);
        std::swap(bx, cx);
        std::swap(by, cy);
    }
    const Edge edges[3] = {{bx - ax, by - ay, ax, ay, false}, {cx - bx, cy - by, bx, by, false},
                           {ax - cx, ay - cy, cx, cy, false}};
    Edge e[3];
    for (int i = 0; i < 3; ++i) {
        e[i] = edges[i];
        // Inside lies to the right of an edge going up (a left edge) and below one going right (a top edge).
        e[i].top_left = e[i].dy < 0 || (e[i].dy == 0 && e[i].dx > 0);
    }

    const int width = target.width(), height = target.height();
    const int64_t y_first = std::max<int64_t>(ceil_div(std::min({ay, by, cy}), kSubpixel), 0);
    const int64_t y_last = std::min<int64_t>(floor_div(std::max({ay, by, cy}), kSubpixel), height - 1);
    if (y_first > y_last) return;

    // Attributes over the snapped positions, so that they agree with the coverage.
    const double x0 = double(ax) / kSubpixel, y0 = double(ay) / kSubpixel;
    Setup setup{x0, y0, 0, double(bx) / kSubpixel - x0, double(by) / kSubpixel - y0, double(cx) / kSubpixel - x0,
                double(cy) / kSubpixel - y0};
    setup.det = setup.e1x * setup.e2y - setup.e2x * setup.e1y;
    const double tw = texture ? texture->width : 1, th = texture ? texture->height : 1;
    const Plane s_plane = setup.plane(double(a.u) * tw, double(b.u) * tw, double(c.u) * tw);
    const Plane t_plane = setup.plane(double(a.v) * th, double(b.v) * th, double(c.v) * th);
    const bool flat = a.diffuse == b.diffuse && b.diffuse == c.diffuse;
    Plane color[4];
    for (int k = 0; k < 4; ++k)
        color[k] = setup.plane(channel(a.diffuse, 8 * k), channel(b.diffuse, 8 * k), channel(c.diffuse, 8 * k));

    // More than one texel per pixel is a minification.
    const double scale = std::max(std::hypot(s_plane.ddx, t_plane.ddx), std::hypot(s_plane.ddy, t_plane.ddy));
    const bool linear = (scale > 1.0 ? state.min_filter : state.mag_filter) == dx::kFilterLinear;
    uint32_t alpha_or = 0;
    const FastRow fast = texture && flat && !linear ? fast_row(state, a.diffuse, texture->opaque, alpha_or) : nullptr;

    // States whose output does not depend on the destination let a pending fill skip what they cover.
    const bool overwrites = !state.blend || state.dest_blend == dx::kBlendZero;
    for (int64_t py = y_first; py <= y_last; ++py) {
        int64_t left = 0, right = width - 1;
        const int64_t y = py * kSubpixel;
        for (const Edge& g : e) {
            const int64_t k = g.dx * (y - g.py) + g.dy * g.px - (g.top_left ? 0 : 1);
            if (g.dy < 0) {
                left = std::max(left, ceil_div(-k, -g.dy * kSubpixel));
            } else if (g.dy > 0) {
                right = std::min(right, floor_div(k, g.dy * kSubpixel));
            } else if (k < 0) {
                left = 1, right = 0;
            }
        }
        if (left > right) continue;
        const int n = int(right - left + 1);
        uint32_t* dst =
            (overwrites ? target.row_to_overwrite(int(py), int(left), int(right + 1)) : target.row(int(py))) + left;
        const double sx = double(left), sy = double(py), ex = double(right);
        const double s_left = s_plane.at(sx, sy, x0, y0), t_left = t_plane.at(sx, sy, x0, y0);
        const double s_right = s_plane.at(ex, sy, x0, y0), t_right = t_plane.at(ex, sy, x0, y0);
        Fixed s = to_fixed(s_left), t = to_fixed(t_left);
        const Fixed s_end = to_fixed(s_right), t_end = to_fixed(t_right);
        const Fixed ds = n > 1 ? (s_end - s) / (n - 1) : 0, dt = n > 1 ? (t_end - t) / (n - 1) : 0;

        if (fast) {
            // Every pixel takes the next texel of one row when the first and last do: the texel
            // index minus the pixel index is monotonic along the row.
            const int64_t i0 = s >> kFixedShift, i1 = (s + ds * (n - 1)) >> kFixedShift;
            const int64_t j0 = t >> kFixedShift, j1 = (t + dt * (n - 1)) >> kFixedShift;
            if (i1 - i0 == n - 1 && j0 == j1 && i0 >= 0 && i1 < texture->width && j0 >= 0 && j0 < texture->height) {
                fast(dst, texture->pixels + size_t(j0) * size_t(texture->stride) + size_t(i0), n, a.diffuse,
                     alpha_or);
                continue;
            }
        }
        for (int i = 0; i < n; ++i, s += ds, t += dt) {
            uint32_t diffuse = a.diffuse;
            if (!flat) {
                const double x = sx + i;
                diffuse = pack(channel_at(color[3], x, sy, setup), channel_at(color[2], x, sy, setup),
                               channel_at(color[1], x, sy, setup), channel_at(color[0], x, sy, setup));
            }
            const uint32_t texel = !texture ? 0xFFFFFFFFu : linear ? texture->linear(s, t) : texture->point(s, t);
            dst[i] = blend(state, shade(state, texel, diffuse), dst[i]);
        }
    }
}

}  // namespace

void draw_triangles(const DrawState& state, const dx::TransformedVertex* v, size_t triangles) {
    Texture texture{};
    const Texture* bound = nullptr;
    if (state.texture) {
        texture = {state.texture->pixels(), state.texture->width(), state.texture->height(), state.texture->width(),
                   state.texture->desc().format == dx::kFormatX8R8G8B8, state.address_u, state.address_v};
        bound = &texture;
    }
    for (size_t i = 0; i < triangles; ++i) draw_triangle(state, bound, v[3 * i], v[3 * i + 1], v[3 * i + 2]);
}

}  // namespace host::device::soft
