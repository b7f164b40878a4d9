// What scenes 2, 3, 6, 7 and 8 draw at chosen instants, worked out here from the scenes' own
// rules (positions, opacities, picture choice, the generator and the clipping), without the
// scene code: a change to any layer's formula shows as a difference in one named call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/scene_rig.h"
#include "host/surface.h"

namespace {

using namespace dawnsigil_fixtures;

constexpr int kTitle = 45;

// The runtime library's generator, as the scenes use it.
struct Lcg {
    uint32_t state;
    int next() {
        state = state * 214013u + 2531011u;
        return int((state >> 16) & 0x7FFF);
    }
};

// A recorded call in a form that prints: picture number instead of a surface.
struct Expected {
    std::string op;
    int picture;  // -1 for fills
    double x, y, w, h, sx, sy, sw, sh;
    int opacity;
};

std::string describe(const Expected& e) {
    std::ostringstream out;
    out << e.op << " picture " << e.picture << " at " << e.x << "," << e.y << " size " << e.w << "x" << e.h
        << " from " << e.sx << "," << e.sy << " size " << e.sw << "x" << e.sh << " opacity " << e.opacity;
    return out.str();
}

// Builds the calls a frame should make, clipping each sprite the way the logo clips: a negative
// destination moves the source start and shortens the rectangle, a negative source moves the
// destination, then the rectangle is cut to the screen and to the picture; under one pixel left,
// nothing is drawn.
class Frame {
public:
    explicit Frame(const SceneRig& rig) : rig_(rig) {}

    void copy(int n, int x, int y) { sprite("Copy", n, x, y, 255); }
    void blend(int n, int x, int y, int opacity) { sprite("BlendConst", n, x, y, opacity); }
    void alpha(int n, int x, int y) { sprite("BlendAlpha", n, x, y, 255); }
    void alpha(int n, int x, int y, int opacity) { sprite("BlendAlphaOpacity", n, x, y, opacity); }
    void fill(int x, int y, int w, int h) { calls.push_back({"Fill", -1, double(x), double(y), double(w), double(h), 0, 0, 0, 0, 255}); }
    void stretch_copy(int n, double sx, double sy, double sw, double sh) {
        calls.push_back({"StretchCopy", n, 0, 0, 800, 600, sx, sy, sw, sh, 255});
    }
    void stretch_alpha(int n, int x, int y, int w, int h) {
        calls.push_back({"StretchBlendAlpha", n, double(x), double(y), double(w), double(h), 0, 0, double(width(n)),
                         double(height(n)), 255});
    }
    int width(int n) const { return rig_.pictures[n]->GetWidth(); }
    int height(int n) const { return rig_.pictures[n]->GetHeight(); }

    std::vector<Expected> calls;

private:
    void sprite(const char* op, int n, int dx, int dy, int opacity) {
        int sx = 0, sy = 0, w = width(n), h = height(n);
        auto axis = [](int& d, int& s, int& size, int screen, int source) {
            if (d < 0) {
                s -= d;
                size += d;
                d = 0;
            }
            if (s < 0) {
                d -= s;
                size += s;
                s = 0;
            }
            size = std::min({size, screen - d, source - s});
        };
        axis(dx, sx, w, 800, width(n));
        axis(dy, sy, h, 600, height(n));
        if (w < 1 || h < 1) return;
        calls.push_back({op, n, double(dx), double(dy), double(w), double(h), double(sx), double(sy), double(w),
                         double(h), opacity});
    }

    const SceneRig& rig_;
};

// The scene's calls at t, with each surface named by its picture number.
std::vector<Expected> drawn(SceneRig& rig, uint32_t t) {
    host::MainSurface main(800, 600, 32);
    dawnsigil::Screen screen(rig.graph, main);
    dawnsigil::SceneFrame frame{screen, rig.pictures, rig.random};
    rig.graph.calls.clear();
    rig.scene->draw(t, frame);
    std::map<ISurface*, int> numbers;
    for (const int n : rig.scene->picture_numbers()) numbers[rig.pictures[n]] = n;
    std::vector<Expected> out;
    for (const Call& c : rig.graph.calls) {
        const int n = c.src ? (numbers.count(c.src) ? numbers[c.src] : -2) : -1;
        out.push_back({c.op, n, c.x, c.y, c.w, c.h, c.sx, c.sy, c.sw, c.sh, c.opacity});
    }
    return out;
}

void expect_calls(SceneRig& rig, uint32_t t, const std::vector<Expected>& expected) {
    const std::vector<Expected> actual = drawn(rig, t);
    ASSERT_EQ(actual.size(), expected.size()) << "calls at t = " << t;
    for (size_t i = 0; i < actual.size(); ++i) {
        const Expected& a = actual[i];
        const Expected& e = expected[i];
        const bool same = a.op == e.op && a.picture == e.picture && a.opacity == e.opacity &&
                          std::abs(a.x - e.x) < 1e-3 && std::abs(a.y - e.y) < 1e-3 && std::abs(a.w - e.w) < 1e-3 &&
                          std::abs(a.h - e.h) < 1e-3 && std::abs(a.sx - e.sx) < 1e-3 && std::abs(a.sy - e.sy) < 1e-3 &&
                          std::abs(a.sw - e.sw) < 1e-3 && std::abs(a.sh - e.sh) < 1e-3;
        EXPECT_TRUE(same) << "t = " << t << ", call " << i << "\n  drawn:    " << describe(a)
                          << "\n  expected: " << describe(e);
    }
}

// Truncation of a product with a sine or cosine, checked to lie clear of a whole number so that
// single and double precision agree on it.
int trunc_clear(double v) {
    EXPECT_GT(std::abs(v - std::round(v)), 1e-3) << v << " is too close to a whole number for this instant";
    return int(v);  // toward zero
}

constexpr double kPi = 3.14159265358979;
int centred_x(int w) { return (800 - w) / 2; }
int centred_y(int h) { return (600 - h) / 2; }

// Summer: overlay pulse, sparkles reseeded every 300 ms, the logo crossing with the title behind.
TEST(SceneLayers, Summer) {
    SceneRig rig(2);
    for (const uint32_t t : {1234u, 4850u}) {
        Frame f(rig);
        f.copy(30, 0, 0);
        const int g = int(t % 2000);
        f.blend(31, 0, 0, g < 1000 ? g * 255 / 1000 : 255 - (g - 1000) * 255 / 1000);
        Lcg r{t / 300};
        for (int k = 0; k < 32; ++k) {
            const int x = r.next() % (f.width(32) + 800) - f.width(32);
            const int y = r.next() % (f.height(32) + 600) - f.height(32);
            f.alpha(32, x, y, int((t + 8 * k) & 127));
        }
        const int logo_x = 800 - int(t) * 1800 / 10000;  // 578 at 1234, -73 at 4850
        const int sequence[] = {44, 5, 44, 7};
        f.alpha(t / 200 == 24 ? 4 : sequence[(t / 200) & 3], logo_x, 0);
        f.alpha(kTitle, std::max(logo_x + 540, centred_x(f.width(kTitle))), centred_y(f.height(kTitle)));
        expect_calls(rig, t, f.calls);
    }
}

// Autumn: the zooming background, the logo frames, sixteen swaying leaves and the growing title.
TEST(SceneLayers, Autumn) {
    SceneRig rig(3);
    struct Leaf {
        int sx, sy, ex, ey, period;
    };
    std::vector<Leaf> leaves;
    Lcg r{1};
    for (int k = 0; k < 16; ++k) {
        Leaf leaf;
        leaf.sx = r.next() % 832 - 16;
        leaf.sy = -(r.next() % 600);
        leaf.ex = leaf.sx;
        leaf.ey = 600 + r.next() % 600;
        leaf.period = r.next() % 3000 + 8000;
        leaves.push_back(leaf);
    }
    for (const uint32_t t : {3000u, 7400u}) {
        Frame f(rig);
        const double w0 = 800 - 400.0 * t / 10000, h0 = 600 - 300.0 * t / 10000;
        f.stretch_copy(22, (800 - w0) / 2, (600 - h0) / 2, w0, h0);
        const bool odd = (t / 350) % 2 == 1;
        f.alpha(t < 6650 ? (odd ? 20 : 19) : (odd ? 21 : 18), 0, 0);
        for (int k = 0; k < 16; ++k) {
            const Leaf& p = leaves[size_t(k)];
            const int a = int((t * 1440 / 10000 + 30 * k) % 360);
            const int64_t fr = (t + 15000) % uint32_t(p.period);
            const double rad = a * kPi / 180, rad2 = (a < 180 ? a : a - 180) * kPi / 180;
            const int x = p.sx + int((p.ex - p.sx) * fr / p.period) + trunc_clear(96 * std::cos(rad));
            const int y = p.sy + int((p.ey - p.sy) * fr / p.period) + trunc_clear(16 * std::sin(rad2));
            f.alpha(38 + ((fr % 1000 > 499 ? 1 : 0) | (a > 179 ? 2 : 0)), x, y);
        }
        if (t >= 7000 && t < 8000) {
            const int k = int(t) - 7000;
            const int w = 800 - (800 - f.width(kTitle)) * k / 1000, h = k * f.height(kTitle) / 1000;
            f.stretch_alpha(kTitle, centred_x(w), centred_y(h), w, h);
        }
        expect_calls(rig, t, f.calls);
    }
}

// October: the flickering backgrounds, 192 drifting sprites with phases, the title sliding in.
TEST(SceneLayers, October) {
    SceneRig rig(6);
    struct Sprite {
        int sx, sy, ex, ey, period, phase, frame_period, kind;
    };
    std::vector<Sprite> sprites;
    Lcg r{1};
    for (int k = 0; k < 192; ++k) {
        Sprite p;
        p.sx = r.next() % 1600 - 800;
        p.sy = -(r.next() % 600);
        p.ex = r.next() % 800 + p.sx + 400;
        p.ey = 600 + r.next() % 600;
        p.period = r.next() % 1500 + 5000;
        p.phase = r.next() % 8000 + 4000;
        p.frame_period = r.next() % 100 + 300;
        p.kind = (r.next() % 3) * 2;
        sprites.push_back(p);
    }
    for (const uint32_t t : {2600u, 6100u}) {
        Frame f(rig);
        const int flicker = int((t % 750) / 375);
        f.copy(60 + (t <= 4999 || t >= 8000 ? 2 + flicker : flicker), 0, 0);
        for (const Sprite& p : sprites) {
            const int64_t fr = (t + uint32_t(p.phase)) % uint32_t(p.period);
            const int x = p.sx + int((p.ex - p.sx) * fr / p.period);
            const int y = p.sy + int((p.ey - p.sy) * fr / p.period);
            f.alpha(70 + p.kind + int(t % uint32_t(p.frame_period) * 2 / uint32_t(p.frame_period)), x, y);
        }
        f.alpha(kTitle, std::max(1340 - int(t) * 1800 / 10000, centred_x(f.width(kTitle))), centred_y(f.height(kTitle)));
        expect_calls(rig, t, f.calls);
    }
}

// New year: the rising picture behind the white ground, the figures' alternation by span, the
// fading title.
TEST(SceneLayers, NewYear) {
    SceneRig rig(7);
    struct Instant {
        uint32_t t;
        int rising_y, figure, second, title_opacity;  // -1: no title
    };
    // 2000: 428 - 2000 * 347 / 5000 = 290; first span (101, 103) from 0, 500 ms in: 103;
    //       2000 % 750 = 500: 105.
    // 5200: risen to 81; span (100, 103) from 5000, 200 ms in: 100; 5200 % 750 = 700: 105.
    // 7600: span (101, 103) from 5750, 1850 % 750 = 350 ms in: 101; 7600 % 750 = 100: 104;
    //       title at (7600 - 7000) * 255 / 1000 = 153.
    const Instant instants[] = {{2000, 290, 103, 105, -1}, {5200, 81, 100, 105, -1}, {7600, 81, 101, 104, 153}};
    for (const Instant& i : instants) {
        Frame f(rig);
        f.fill(0, 0, 800, 428);
        f.alpha(106, 224, i.rising_y);
        f.fill(0, 428, 800, 172);
        f.alpha(i.figure, 298, 78);
        f.alpha(i.second, 204, 258);
        if (i.title_opacity >= 0) f.alpha(kTitle, centred_x(f.width(kTitle)), centred_y(f.height(kTitle)), i.title_opacity);
        expect_calls(rig, i.t, f.calls);
    }
}

// Lamps: two pulses of different periods, the figures' frames, the converging title.
TEST(SceneLayers, Lamps) {
    SceneRig rig(8);
    for (const uint32_t t : {1130u, 6400u}) {
        Frame f(rig);
        f.copy(82, 0, 0);
        const int lamp = 127 + trunc_clear(127 * std::sin(2 * kPi * (t % 1000) / 1000));
        f.copy(83, 25, 173);
        f.blend(84, 25, 173, lamp);
        f.copy(85, 568, 173);
        f.blend(86, 568, 173, lamp);
        const int glow = 191 + trunc_clear(64 * std::sin(2 * kPi * (t % 2500) / 2500));
        f.alpha(87, 0, 132, glow);
        f.alpha(88, 529, 132, glow);
        const bool second_half = (t / 375) % 2 == 1;
        f.alpha(t > 4999 ? (second_half ? 92 : 90) : (second_half ? 91 : 89), 351, 135);
        f.alpha(t > 4999 ? (second_half ? 94 : 93) : (second_half ? 81 : 80), 190, 302);
        if (t >= 6000 && t < 7000) {
            const int k = int(t) - 6000, gap = 32 - k * 32 / 1000;
            const int x = centred_x(f.width(kTitle)), y = centred_y(f.height(kTitle));
            f.alpha(kTitle, x - gap, y, k * 255 / 1000);
            f.alpha(kTitle, x + gap, y, k * 255 / 1000);
        }
        expect_calls(rig, t, f.calls);
    }
}

}  // namespace
