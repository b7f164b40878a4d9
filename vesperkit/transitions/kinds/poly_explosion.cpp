// The polygon explosion's fragments and renderer. The projection has its near plane at 1 and far
// plane at 1000 with a 45-degree vertical field (cot(pi/8) on y); the fragments start in the far
// plane, where the screen's corners lie at (+-1000, +-414.2), and fly toward the camera at the
// origin. Triangles are clipped at z = 0.001 and filled with perspective-correct, nearest-texel
// texture coordinates and a 1/z depth buffer (larger is nearer, cleared to 0).
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "vesperkit/transitions/detail/kinds.h"
#include "vesperkit/transitions/detail/numeric.h"

using namespace vesperkit::transitions;
using Corner = CTransitionPolyExplosion::Corner;

namespace {

constexpr float kDepthScale = 1.001001f;  // far / (far - near) of the projection
constexpr float kNearClip = 0.001f;
// Projected coordinates are clamped to this many pixels, in float, before any conversion: a corner
// just past the clip plane projects far off the screen.
constexpr float kScreenLimit = 1.0e7f;
constexpr int kSubdivisionDepth = 3;  // 4^3 fragments from each half of the screen

const float kCotPi8 = float(1.0 / std::tan(3.14159265358979323846 / 8));

Corner lerp(const Corner& a, const Corner& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.u + (b.u - a.u) * t,
            a.v + (b.v - a.v) * t};
}

float screen_clamp(float v) { return std::clamp(v, -kScreenLimit, kScreenLimit); }

// A projected corner, moved by half a pixel, with what is interpolated linearly over the screen.
struct ScreenCorner {
    float x, y, inverse_z, u_over_z, v_over_z;
};

}  // namespace

bool CTransitionPolyExplosion::Begin(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    std::vector<float> depth;
    try {
        depth.resize(size_t(width) * size_t(height));
        fragments_.clear();
        fragments_.reserve(2 * 64);
    } catch (const std::exception&) {  // out of memory, or a size beyond what a vector holds
        return false;
    }
    depth_.swap(depth);
    width_ = width;
    height_ = height;
    // The screen corner (-1, 1, 1) taken back through the projection: the inverse maps (X, Y, Z, 1)
    // to (X, Y / cot, 1, 1 - Z / scale), divided by its fourth component.
    const float w = 1.0f - 1.0f / kDepthScale;
    const float x0 = -1.0f / w, y0 = (1.0f / kCotPi8) / w, z0 = 1.0f / w;
    base_depth_ = z0;
    subdivide({x0, y0, 0, 0, 0}, {-x0, y0, 0, 1, 0}, {x0, -y0, 0, 0, 1}, kSubdivisionDepth);
    subdivide({-x0, y0, 0, 1, 0}, {-x0, -y0, 0, 1, 1}, {x0, -y0, 0, 0, 1}, kSubdivisionDepth);
    return true;
}

bool CTransitionPolyExplosion::End() {
    fragments_.clear();
    return true;
}

// Cuts a triangle at three random points along its sides into three corner triangles and a middle
// one, down to `depth` levels; the middle one is cut last, in place.
void CTransitionPolyExplosion::subdivide(Corner a, Corner b, Corner c, int depth) {
    while (depth > 0) {
        auto cut_at = [&] { return float((random_.next() & 127) - 64) / 255 + 0.5f; };
        const float t1 = cut_at(), t2 = cut_at(), t3 = cut_at();
        const Corner m1 = lerp(a, b, t1), m2 = lerp(b, c, t2), m3 = lerp(c, a, t3);
        --depth;
        subdivide(a, m1, m3, depth);
        subdivide(m1, b, m2, depth);
        subdivide(m2, c, m3, depth);
        a = m1;
        b = m2;
        c = m3;
    }
    const float third = 0.33333334f;
    Fragment f{};
    f.cx = (a.x + b.x + c.x) * third;
    f.cy = (a.y + b.y + c.y) * third;
    f.cz = 0;
    const Corner* corners[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i)
        f.corners[i] = {corners[i]->x - f.cx, corners[i]->y - f.cy, 0, corners[i]->u, corners[i]->v};
    f.reserved = 0;
    f.spin_a = (180 - random_.next() % 360) * 4;
    f.spin_b = (180 - random_.next() % 360) * 4;
    f.speed = -1000 - random_.next() % 2000;
    fragments_.push_back(f);
}

void CTransitionPolyExplosion::draw(const Frame& f, float rate) {
    graph()->CopyPixels(f.destination, 0, 0, f.new_scene, 0, 0, f.width, f.height);
    std::fill(depth_.begin(), depth_.end(), 0.0f);
    const float s = rate * rate;
    for (const Fragment& piece : fragments_) {
        const float a = float(piece.spin_a) * s * kPi / 180.0f, b = float(piece.spin_b) * s * kPi / 180.0f;
        const float ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        const float z = base_depth_ + float(piece.speed) * s;
        Corner placed[3];
        for (int i = 0; i < 3; ++i) {
            const Corner& c = piece.corners[i];
            // About the vertical axis, then the horizontal one, then moved into place.
            const float x1 = c.x * ca + c.z * sa, y1 = c.y, z1 = -c.x * sa + c.z * ca;
            const float y2 = y1 * cb - z1 * sb, z2 = y1 * sb + z1 * cb;
            placed[i] = {x1 + piece.cx, y2 + piece.cy, z2 + z, c.u, c.v};
        }
        // Keep what lies in front of the clip plane: 3 or 4 corners, drawn as a fan.
        Corner kept[4];
        int count = 0;
        for (int i = 0; i < 3; ++i) {
            const Corner& cur = placed[i];
            const Corner& next = placed[(i + 1) % 3];
            const bool cur_in = cur.z > kNearClip, next_in = next.z > kNearClip;
            if (cur_in) kept[count++] = cur;
            if (cur_in != next_in) kept[count++] = lerp(cur, next, (kNearClip - cur.z) / (next.z - cur.z));
        }
        for (int i = 1; i + 1 < count; ++i) draw_triangle(f, {kept[0], kept[i], kept[i + 1]});
    }
}

void CTransitionPolyExplosion::draw_triangle(const Frame& f, const Corner (&v)[3]) {
    const int w = f.width, h = f.height;
    const float half_w = float(w / 2), half_h = float(h / 2);
    ScreenCorner p[3];
    for (int i = 0; i < 3; ++i) {
        const float z = v[i].z;
        const float x = screen_clamp(half_w + half_w * (v[i].x / z));
        const float y = screen_clamp(float(h) - (half_h + half_h * (v[i].y * kCotPi8 / z)));
        p[i] = {x + 0.5f, y + 0.5f, 1 / z, v[i].u * float(w - 1) / z, v[i].v * float(h - 1) / z};
    }
    auto all = [&](auto test) { return test(p[0]) && test(p[1]) && test(p[2]); };
    if (all([](const ScreenCorner& c) { return c.x - 0.5f < 0; }) ||
        all([&](const ScreenCorner& c) { return c.x - 0.5f >= float(w); }) ||
        all([](const ScreenCorner& c) { return c.y - 0.5f < 0; }) ||
        all([&](const ScreenCorner& c) { return c.y - 0.5f >= float(h); }))
        return;
    // Screen gradients of the interpolated values over the triangle's plane.
    const float ex1 = p[1].x - p[0].x, ey1 = p[1].y - p[0].y, ex2 = p[2].x - p[0].x, ey2 = p[2].y - p[0].y;
    const float area = ex1 * ey2 - ex2 * ey1;
    if (area == 0 || !std::isfinite(area)) return;
    auto gradient = [&](float ScreenCorner::*m, float& ddx, float& ddy) {
        const float d1 = p[1].*m - p[0].*m, d2 = p[2].*m - p[0].*m;
        ddx = (d1 * ey2 - d2 * ey1) / area;
        ddy = (d2 * ex1 - d1 * ex2) / area;
    };
    float iz_dx, iz_dy, uz_dx, uz_dy, vz_dx, vz_dy;
    gradient(&ScreenCorner::inverse_z, iz_dx, iz_dy);
    gradient(&ScreenCorner::u_over_z, uz_dx, uz_dy);
    gradient(&ScreenCorner::v_over_z, vz_dx, vz_dy);
    ScreenCorner s[3] = {p[0], p[1], p[2]};
    std::sort(s, s + 3, [](const ScreenCorner& a, const ScreenCorner& b) { return a.y < b.y; });
    auto edge_x = [](const ScreenCorner& a, const ScreenCorner& b, float y) {
        return b.y == a.y ? a.x : a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
    };
    const int mid_row = trunc_int(s[1].y);
    const int first_row = std::max(trunc_int(s[0].y), 0), end_row = std::min(trunc_int(s[2].y), h);
    for (int j = first_row; j < end_row; ++j) {
        // Edges are taken at the pixel centres' row, y = j + 1 in the half-pixel-shifted frame.
        const float y = float(j + 1);
        const float long_x = edge_x(s[0], s[2], y);
        const float short_x = j < mid_row ? edge_x(s[0], s[1], y) : edge_x(s[1], s[2], y);
        const float left = screen_clamp(std::min(long_x, short_x)), right = screen_clamp(std::max(long_x, short_x));
        const int from = std::max(trunc_int(left), 0), to = std::min(trunc_int(right), w - 1);
        const float dy = y - p[0].y;
        for (int i = from; i <= to; ++i) {
            const float dx = float(i + 1) - p[0].x;
            const float iz = p[0].inverse_z + dx * iz_dx + dy * iz_dy;
            float& depth = depth_[size_t(j) * size_t(width_) + size_t(i)];
            if (!(depth < iz)) continue;
            depth = iz;
            const float uz = p[0].u_over_z + dx * uz_dx + dy * uz_dy;
            const float vz = p[0].v_over_z + dx * vz_dx + dy * vz_dy;
            const int64_t tu = clamp64(trunc_int(uz / iz), 0, w - 1), tv = clamp64(trunc_int(vz / iz), 0, h - 1);
            put_colour(f.to.at(i, j), f.prev.at(tu, tv));
        }
    }
}
