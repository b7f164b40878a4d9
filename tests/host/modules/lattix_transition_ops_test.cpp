// The transitions' drawing primitives: their values on chosen inputs, the identity cases, and every
// fast path against the scalar reference on random rectangles, with guard bytes around the pixels
// and surfaces drawn onto themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "blend.h"
#include "support/guarded_surface.h"
#include "transition_ops.h"

namespace {

using host::graph::BlendPath;
using test_support::GuardedSurface;

// Runs f with the fast paths off, then restores them.
template <class F>
void on_reference(F f) {
    // The scoped object holds kReference for the duration of f and puts back the earlier path when
    // it is destroyed.
    const host::graph::ScopedBlendPath reference(BlendPath::kReference);
    f();
}

// Halves round up: 130.5 gives 131 and 0.5 gives 1.
int rounded(double v) { return int(std::floor(v + 0.5)); }

TEST(TransitionOps, ConstantBlendRoundsEachProductOnItsOwn) {
    // Every path is forced in turn with each opacity, including -5 and 300, which must behave as 0
    // and 255.
    for (BlendPath path : {BlendPath::kReference, BlendPath::kSse2, BlendPath::kAvx2}) {
        const host::graph::ScopedBlendPath narrowed(path);
        const int reference = int(path);
        for (int a : {-5, 0, 1, 77, 128, 254, 255, 300}) {
            // Fresh surfaces for each opacity, so every blend starts from the same bytes.
            GuardedSurface src(256, 256), dst(256, 256);
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x) {
                    // The source holds grey level x with fourth byte 0x11, and the destination
                    // grey level y with 0xA5, so every pair of source and destination bytes meets
                    // once.
                    src.set_pixel(x, y, uint32_t(x) * 0x010101u | 0x11000000u);
                    dst.set_pixel(x, y, uint32_t(y) * 0x010101u | 0xA5000000u);
                }
            host::graph::blend_constant(&dst, 0, 0, &src, 0, 0, 256, 256, a);
            const int k = std::clamp(a, 0, 255);
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x) {
                    // Example: k = 77, x = 200, y = 100 gives 77 * 200 / 255 = 60.39, which rounds
                    // to 60, and 178 * 100 / 255 = 69.80, which rounds to 70, so 130. The
                    // destination's 0xA5 fourth byte must survive.
                    const int want = rounded(k * x / 255.0) + rounded((255 - k) * y / 255.0);
                    ASSERT_EQ(dst.pixel(x, y), uint32_t(want) * 0x010101u | 0xA5000000u)
                        << "a " << a << " s " << x << " d " << y << " path " << reference;
                }
            // No write may reach the guard bytes around the pixels.
            ASSERT_TRUE(dst.intact());
        }
    }
}

TEST(TransitionOps, BlurIsTheRoundedMeanOfTheWindowInsideTheRectangle) {
    for (bool reference : {false, true}) {
        // The fastest path and the reference must give the same numbers.
        const host::graph::ScopedBlendPath narrowed(reference ? BlendPath::kReference : BlendPath::kAvx2);
        GuardedSurface line(4, 1), out(4, 1), column(1, 4), out_column(1, 4);
        const uint32_t values[] = {0, 30, 61, 200};
        for (int i = 0; i < 4; ++i) {
            line.set_pixel(i, 0, values[i] * 0x010101u | 0x77000000u);
            column.set_pixel(0, i, values[i] * 0x010101u | 0x77000000u);
        }
        // Radius 1: the ends average two pixels, the middle three; (30 + 61 + 200) / 3 = 97.
        const uint32_t want1[] = {15, 30, 97, 131};
        // A radius beyond the line takes the whole line: 291 / 4 rounds to 73.
        const uint32_t want_all = 73;
        // The right end, (61 + 200) / 2 = 130.5, rounds up to 131, and the left, (0 + 30) / 2,
        // gives 15.
        host::graph::blur_horizontal(&out, 0, 0, &line, 0, 0, 4, 1, 1);
        host::graph::blur_vertical(&out_column, 0, 0, &column, 0, 0, 1, 4, 1);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(out.pixel(i, 0), want1[i] * 0x010101u) << i;  // the fourth byte stays the destination's
            EXPECT_EQ(out_column.pixel(0, i), want1[i] * 0x010101u) << i;
        }
        // The largest int as a radius must clip to the line just as 1000 does for the column.
        host::graph::blur_horizontal(&out, 0, 0, &line, 0, 0, 4, 1, 2147483647);
        host::graph::blur_vertical(&out_column, 0, 0, &column, 0, 0, 1, 4, 1000);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(out.pixel(i, 0), want_all * 0x010101u) << i;
            EXPECT_EQ(out_column.pixel(0, i), want_all * 0x010101u) << i;
        }
        EXPECT_TRUE(out.intact() && out_column.intact());
    }
}

// The identity cases are exact on every path: blend at 0 and 255, a same-size stretch, strength 0
// or less.
TEST(TransitionOps, IdentityCasesAreExact) {
    std::mt19937 rng(7);
    GuardedSurface src(37, 23), dst(37, 23);
    std::vector<uint8_t> bytes(37 * 23 * 4), before(37 * 23 * 4);
    for (auto& b : bytes) b = uint8_t(rng());
    for (auto& b : before) b = uint8_t(rng());
    src.set_pixels(bytes);
    // v is taken by value, so bytes stays intact. The result is the source's colours with each
    // fourth byte taken from before, the destination's own.
    auto colours_of = [](std::vector<uint8_t> v, const std::vector<uint8_t>& fourth) {
        for (size_t i = 3; i < v.size(); i += 4) v[i] = fourth[i];
        return v;
    };
    for (bool reference : {false, true}) {
        const host::graph::ScopedBlendPath narrowed(reference ? BlendPath::kReference : BlendPath::kAvx2);
        const std::vector<std::pair<const char*, std::function<void()>>> cases = {
            {"blend 0", [&] { host::graph::blend_constant(&dst, 0, 0, &src, 0, 0, 37, 23, 0); }},
            {"blend 255", [&] { host::graph::blend_constant(&dst, 0, 0, &src, 0, 0, 37, 23, 255); }},
            {"stretch", [&] { host::graph::stretch_copy(&dst, 0, 0, 37, 23, &src, 0.0f, 0.0f, 37.0f, 23.0f); }},
            {"blur h 0", [&] { host::graph::blur_horizontal(&dst, 0, 0, &src, 0, 0, 37, 23, 0); }},
            {"blur v -3", [&] { host::graph::blur_vertical(&dst, 0, 0, &src, 0, 0, 37, 23, -3); }},
            {"copy", [&] { host::graph::copy_pixels_32(&dst, 0, 0, &src, 0, 0, 37, 23); }},
        };
        // In order, the expected results are: a blend at 0 leaves the destination whole; a blend
        // at 255 and both blurs keep the destination's fourth bytes; the same-size stretch and the
        // copy reproduce the source bytes in full.
        const std::vector<std::vector<uint8_t>> wanted = {before, colours_of(bytes, before), bytes,
                                                          colours_of(bytes, before), colours_of(bytes, before), bytes};
        for (size_t i = 0; i < cases.size(); ++i) {
            // Each case starts from the same destination bytes, so no case depends on the one
            // before it.
            dst.set_pixels(before);
            cases[i].second();
            EXPECT_EQ(dst.pixels(), wanted[i]) << cases[i].first << " reference " << reference;
            EXPECT_TRUE(dst.intact()) << cases[i].first;
        }
    }
}

TEST(TransitionOps, TiledBlendRepeatsTheAreaFromItsOffset) {
    GuardedSurface tile(5, 4), dst(7, 5);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) tile.set_pixel(x, y, uint32_t(y * 16 + x));
    // The area is the 2 x 3 block at (1, 1); offsets are taken modulo it, negative ones too.
    host::graph::tiled_blend(&dst, 1, 0, 5, 5, &tile, 1, 1, 2, 3, -1, 4, 255);
    // Only columns 1 to 5 are drawn, so columns 0 and 6 stay 0. Example: (1, 0) takes area column
    // (0 + 1) % 2 = 1 and area row (0 + 1) % 3 = 1, which is tile pixel (2, 2), value 34.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            const uint32_t want = x == 0 || x == 6 ? 0 : uint32_t((1 + (y + 1) % 3) * 16 + 1 + (x - 1 + 1) % 2);
            EXPECT_EQ(dst.pixel(x, y), want) << x << "," << y;
        }
    EXPECT_TRUE(dst.intact());
}

TEST(TransitionOps, StretchMapsPixelCentresAndIgnoresBadRectangles) {
    GuardedSurface src(4, 1), dst(8, 2);
    for (int x = 0; x < 4; ++x) src.set_pixel(x, 0, uint32_t(x + 1));
    // Doubled: each source pixel covers two destination pixels; the second row repeats the first.
    host::graph::stretch_copy(&dst, 0, 0, 8, 2, &src, 0.0f, 0.0f, 4.0f, 1.0f);
    // The source is 4 × 1 drawn into 8 × 2, so destination column x takes source pixel x / 2 in
    // both rows.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(dst.pixel(x, y), uint32_t(x / 2 + 1));
    // Half of the source, from x 2.0: pixels 3 and 4 each twice. Clipped at the left edge, the visible
    // pixels keep their place in the unclipped rectangle.
    host::graph::stretch_copy(&dst, -2, 0, 6, 1, &src, 1.0f, 0.0f, 3.0f, 1.0f);
    // Destination x 0 is column 2 of the rectangle. Its centre, 2.5, maps to source 1 + 2.5 * 3 /
    // 6 = 2.25, which is pixel 2, value 3. Columns 4 to 7 keep the first draw's 3, 3, 4, 4.
    const uint32_t want[] = {3, 3, 4, 4, 3, 3, 4, 4};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(dst.pixel(x, 0), want[x]) << x;
    const std::vector<uint8_t> before = dst.pixels();
    const float nan = std::nanf(""), inf = INFINITY;
    // Each rectangle has one bad value: a NaN, an infinity, a zero width or a negative height.
    for (auto r : std::vector<std::array<float, 4>>{{nan, 0, 4, 1}, {0, inf, 4, 1}, {0, 0, 0, 1}, {0, 0, 4, -1},
                                                    {0, 0, nan, 1}, {0, 0, 4, inf}})
        host::graph::stretch_copy(&dst, 0, 0, 8, 2, &src, r[0], r[1], r[2], r[3]);
    // None of the six bad source rectangles may change a byte.
    EXPECT_EQ(dst.pixels(), before);
    EXPECT_TRUE(dst.intact());
}

// Fast paths against the reference on random sizes, origins, clipping on every edge and surfaces
// drawn onto themselves. A failure names its seed.
TEST(TransitionOps, FastPathsMatchTheReference) {
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        // One of the six operations is picked per seed, and a quarter of the seeds draw a surface
        // onto itself.
        const int op = pick(0, 5);
        const bool onto_itself = pick(0, 3) == 0;
        const int sw = pick(1, 60), sh = pick(1, 24);
        // Drawn onto itself, the destination takes the source's sides, and both destinations start
        // from the source's bytes.
        const int dw = onto_itself ? sw : pick(1, 60), dh = onto_itself ? sh : pick(1, 24);
        // The third constructor argument varies on its own for each surface: 0 to 12 for the
        // source, 0 to 8 for the two destinations.
        GuardedSurface src(sw, sh, pick(0, 3) * 4), slow(dw, dh, pick(0, 2) * 4), fast(dw, dh, pick(0, 2) * 4);
        std::vector<uint8_t> s(size_t(sw) * sh * 4), d(size_t(dw) * dh * 4);
        // A fifth of the source bytes are exactly 0 or 255, the weights where shortcuts and
        // rounding can differ.
        for (auto& b : s) b = uint8_t(pick(0, 4) == 0 ? 255 * pick(0, 1) : pick(0, 255));
        for (auto& b : d) b = uint8_t(pick(0, 255));
        src.set_pixels(s);
        slow.set_pixels(onto_itself ? s : d);
        fast.set_pixels(onto_itself ? s : d);
        const int dx = pick(-10, dw), dy = pick(-6, dh), sx = pick(-10, sw), sy = pick(-6, sh);
        // Opacity runs past both ends of 0..255. k from -2 to 40 covers radii of zero and below,
        // and also sets the tiled offsets.
        const int w = pick(0, 70), h = pick(0, 30), a = pick(-10, 270), k = pick(-2, 40);
        // The stretch rectangles are fractional in steps of 1/8 and can start outside the source.
        const float fx = float(pick(-200, 600)) / 8, fy = float(pick(-100, 300)) / 8;
        const float fw = float(pick(1, 800)) / 8, fh = float(pick(1, 300)) / 8;
        auto draw = [&](GuardedSurface& to) {
            ISurface* from = onto_itself ? static_cast<ISurface*>(&to) : &src;
            switch (op) {
            case 0: host::graph::copy_pixels_32(&to, dx, dy, from, sx, sy, w, h); break;
            case 1: host::graph::blend_constant(&to, dx, dy, from, sx, sy, w, h, a); break;
            case 2: host::graph::stretch_copy(&to, dx, dy, w, h, from, fx, fy, fw, fh); break;
            // The tile area's sides are drawn inside draw itself, so each call consumes two more
            // numbers.
            case 3: host::graph::tiled_blend(&to, dx, dy, w, h, from, sx, sy, pick(1, 9), pick(1, 9), k * 7 - 50, -k, a); break;
            case 4: host::graph::blur_horizontal(&to, dx, dy, from, sx, sy, w, h, k); break;
            case 5: host::graph::blur_vertical(&to, dx, dy, from, sx, sy, w, h, k); break;
            }
        };
        // The generator is saved after every other draw, so the reference and both fast paths each
        // pick the same tile area.
        const std::mt19937 at_draw = rng;
        const std::vector<uint8_t> start = slow.pixels();
        on_reference([&] { draw(slow); });
        for (BlendPath path : {BlendPath::kSse2, BlendPath::kAvx2}) {
            // Each fast path starts from the bytes the reference started from, not from the
            // previous path's result.
            fast.set_pixels(start);
            rng = at_draw;  // the tiled blend picks its area from the generator: the same for every path
            const host::graph::ScopedBlendPath narrowed(path);
            draw(fast);
            // Pixels and guard bytes are compared on both surfaces, since a self-draw reads and
            // writes the same one.
            ASSERT_EQ(fast.pixels(), slow.pixels()) << "seed " << seed << " op " << op << " path " << int(path);
            ASSERT_TRUE(fast.intact() && slow.intact()) << "seed " << seed << " op " << op;
        }
        }
}

}  // namespace
