// The zooming star (14-17): a five- or six-pointed star of one scene turns once while it grows
// from the centre to cover the screen (or shrinks back to it), over the other scene.
#include <algorithm>
#include <cmath>

#include "vesperkit/transitions/detail/kinds.h"
#include "vesperkit/transitions/detail/numeric.h"

using namespace vesperkit::transitions;

namespace {

struct Point {
    float x, y;
};

// Where segment a-b crosses segment c-d; a when they do not cross. Exact axis-parallel lines keep
// their coordinate, so that rounding cannot move a crossing off them.
Point cut(Point a, Point b, Point c, Point d) {
    const float det = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
    if (det == 0) return a;
    const float t = ((c.x - a.x) * (d.y - c.y) - (c.y - a.y) * (d.x - c.x)) / det;
    const float u = ((c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x)) / det;
    if (!(t >= 0 && t <= 1 && u >= 0 && u <= 1)) return a;
    Point p{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    if (c.x == d.x) p.x = c.x;
    if (c.y == d.y) p.y = c.y;
    return p;
}

}  // namespace

bool CTransitionZoomStar::Begin(int width, int height) { return spans_.resize(width, height); }

bool CTransitionZoomStar::End() {
    spans_.clear();
    return true;
}

void CTransitionZoomStar::draw(const Frame& f, float rate) {
    const Pixels& star = shrinking_ ? f.prev : f.next;
    ISurface* background = shrinking_ ? f.new_scene : f.old_scene;
    const float q = shrinking_ ? 1 - rate : rate;
    graph()->CopyPixels(f.destination, 0, 0, background, 0, 0, f.width, f.height);
    const float hw = float(f.width / 2), hh = float(f.height / 2);
    const int points = six_points_ ? 6 : 5;
    const int step = six_points_ ? 60 : 72;
    const float step_radians = float(step * 3.1415927 / 180);
    const float reach = std::max(hw * std::tan(step_radians), hh / std::cos(step_radians));
    const float radius = reach * q * q;
    const float phase = q * 360 + 270;
    Point p[10];
    for (int i = 0; i < points; ++i) {
        const float theta = float((float(i * step) + phase) * 3.1415927 / 180);
        p[i] = {std::cos(theta) * radius + hw, std::sin(theta) * radius + hh};
    }
    spans_.clear();
    auto triangle = [&](const Point& a, const Point& b, const Point& c) {
        spans_.fill_triangle(trunc_int(a.x), trunc_int(a.y), trunc_int(b.x), trunc_int(b.y), trunc_int(c.x),
                             trunc_int(c.y));
    };
    if (six_points_) {
        triangle(p[2], p[4], p[0]);
        triangle(p[3], p[5], p[1]);
    } else {
        // The inner corners between the tips.
        p[5] = cut(p[0], p[2], p[1], p[4]);
        p[6] = cut(p[1], p[3], p[0], p[2]);
        p[7] = cut(p[2], p[4], p[1], p[3]);
        p[8] = cut(p[2], p[4], p[3], p[0]);
        p[9] = cut(p[1], p[4], p[3], p[0]);
        triangle(p[2], p[8], p[0]);
        triangle(p[3], p[9], p[1]);
        triangle(p[4], p[5], p[2]);
    }
    for (int y = 0; y < f.height; ++y)
        for (const Span& s : spans_.row(y))
            for (int x = s.start; x < s.start + s.count && x < f.width; ++x) put_colour(f.to.at(x, y), star.at(x, y));
}
