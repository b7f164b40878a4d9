// IGraph3's rectangle copy and fills, and the logo's drawing table, against a pixel-by-pixel model,
// on random rectangles that cross every edge of both surfaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "interfaces/graph.h"
#include "interfaces/logo_graphics.h"
#include "interfaces/surface_factory.h"
#include "support/service_module.h"

namespace {

using test_support::Held;

// A surface's bytes (pixel plane and alpha map) as the model sees them.
struct Image {
    // Pixel (x, y) starts at (y * width + x) * bytes_per_pixel, with no padding between rows.
    // alpha holds one byte per pixel, or stays empty when the surface has no alpha map, so
    // comparing two alpha vectors also checks that both surfaces agree on having one.
    int width, height, bytes_per_pixel;
    std::vector<uint8_t> pixels, alpha;
};

// Reads row by row from GetPixelAddress(0, y) and keeps only width * bytes_per_pixel bytes per
// row, so anything after a row's pixels never enters the model or the comparisons.
Image snapshot(ISurface* s) {
    Image image{s->GetWidth(), s->GetHeight(), s->GetBitsPerPixel() / 8, {}, {}};
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = s->GetPixelAddress(0, y);
        image.pixels.insert(image.pixels.end(), row, row + image.width * image.bytes_per_pixel);
        if (s->HasAlphaMap()) {
            const uint8_t* a = s->GetAlphaAddress(0, y);
            image.alpha.insert(image.alpha.end(), a, a + image.width);
        }
    }
    return image;
}

// Overwrites every pixel byte and every alpha-map byte with generator output. On 32-bit surfaces
// each pixel's fourth byte gets the same 0/255-biased weights as the map, since the logo blends
// read that byte as a weight when there is no map.
void scribble(ISurface* s, std::mt19937& random) {
    // Alpha bytes biased to 0 and 255, where blending shortcuts and rounding part ways.
    auto weight = [&] {
        // A quarter of the weights are exactly 0 and a quarter exactly 255; in the other half a
        // second draw supplies any byte.
        const uint32_t k = random() % 4;
        return uint8_t(k == 0 ? 0 : k == 1 ? 255 : random());
    };
    const int bytes_per_pixel = s->GetBitsPerPixel() / 8;
    for (int y = 0; y < s->GetHeight(); ++y) {
        uint8_t* row = s->GetPixelAddress(0, y);
        for (int i = 0; i < s->GetWidth() * bytes_per_pixel; ++i)
            row[i] = bytes_per_pixel == 4 && i % 4 == 3 ? weight() : uint8_t(random());
        if (s->HasAlphaMap())
            for (int x = 0; x < s->GetWidth(); ++x) s->GetAlphaAddress(0, y)[x] = weight();
    }
}

// The models pass int64_t coordinates so that an origin plus an offset near the int limits cannot
// wrap before this test.
bool inside(const Image& image, int64_t x, int64_t y) { return x >= 0 && y >= 0 && x < image.width && y < image.height; }

class GraphPrimitives : public testing::Test {
protected:
    // Every test calls through all three services, so a null one stops the test here, before any
    // call.
    void SetUp() override { ASSERT_TRUE(graph_ && logo_ && factory_); }
    // Each surface made is stored in held_ for the fixture's lifetime, and the caller works with
    // the raw pointer.
    ISurface* make(int w, int h, int bpp, bool alpha) {
        ISurface* s = alpha ? factory_->CreateWithAlpha(w, h, bpp) : factory_->Create(w, h, bpp);
        held_.emplace_back(s);
        return s;
    }
    Held<IGraph3> graph_{test_support::create_service<IGraph3>("Lattix", IID_IGraph3)};
    Held<ILogoGraph> logo_{test_support::create_service<ILogoGraph>("Lattix", IID_ILogoGraph)};
    Held<ISurfaceFactory> factory_{test_support::create_service<ISurfaceFactory>("Facetry", IID_ISurfaceFactory)};
    std::vector<Held<ISurface>> held_;
};

TEST_F(GraphPrimitives, CopyMatchesThePixelModelOnEveryClippedRectangle) {
    const uint32_t seed = 20240611;
    std::mt19937 random(seed);
    // Every third round uses 24-bit surfaces and the rest 32-bit ones. Each alpha-map choice is
    // drawn on its own, so all four pairings of map and no map occur. Failures print the seed and
    // round, so the sequence can be replayed.
    for (int round = 0; round < 400; ++round) {
        const int bpp = round % 3 == 0 ? 24 : 32;
        const bool to_alpha = random() % 2, from_alpha = random() % 2;
        ISurface* to = make(1 + random() % 23, 1 + random() % 17, bpp, to_alpha);
        ISurface* from = make(1 + random() % 23, 1 + random() % 17, bpp, from_alpha);
        scribble(to, random);
        scribble(from, random);
        const Image before = snapshot(to), source = snapshot(from);
        // Origins run from -20 to 29 and sizes from -5 to 34, against sides of 1 to 23. Rectangles
        // therefore leave every edge of both surfaces, and a size of zero or below must change
        // nothing, since the model's loops then never run.
        const int dx = int(random() % 50) - 20, dy = int(random() % 40) - 15;
        const int sx = int(random() % 50) - 20, sy = int(random() % 40) - 15;
        const int w = int(random() % 40) - 5, h = int(random() % 30) - 5;
        graph_->Copy(to, dx, dy, from, sx, sy, w, h);

        // The model starts from the destination as it was and writes only pixels that fall inside
        // both surfaces. Clipping on either side therefore drops exactly the pixels that are off
        // it.
        Image want = before;
        for (int64_t y = 0; y < h; ++y)
            for (int64_t x = 0; x < w; ++x) {
                if (!inside(want, dx + x, dy + y) || !inside(source, sx + x, sy + y)) continue;
                // Example: dx = -3, x = 5 and a destination width of 10 land on column 2 of row dy
                // + y, at index (dy + y) * 10 + 2.
                const size_t d = size_t((dy + y) * want.width + dx + x), s = size_t((sy + y) * source.width + sx + x);
                for (int b = 0; b < want.bytes_per_pixel; ++b)
                    want.pixels[d * want.bytes_per_pixel + b] = source.pixels[s * source.bytes_per_pixel + b];
                // The alpha map is copied only when both surfaces have one. When either lacks a
                // map, the destination's map, if it has one, stays as it was.
                if (to_alpha && from_alpha) want.alpha[d] = source.alpha[s];
            }
        const Image got = snapshot(to);
        ASSERT_EQ(got.pixels, want.pixels) << "seed " << seed << " round " << round;
        ASSERT_EQ(got.alpha, want.alpha) << "seed " << seed << " round " << round;
    }
}

TEST_F(GraphPrimitives, FillsMatchThePixelModel) {
    const uint32_t seed = 77;
    std::mt19937 random(seed);
    for (int round = 0; round < 200; ++round) {
        // Each surface is 32-bit with an alpha map, so both fills have a fourth byte and a map
        // they could touch.
        ISurface* s = make(1 + random() % 19, 1 + random() % 19, 32, true);
        scribble(s, random);
        const Image before = snapshot(s);
        // Origins run from -10 to 19 and sizes from -3 to 26, on sides of 1 to 19, so every edge
        // gets clipped and some rectangles are empty.
        const int x = int(random() % 30) - 10, y = int(random() % 30) - 10;
        const int w = int(random() % 30) - 3, h = int(random() % 30) - 3;
        const int r = int(random() % 256), g = int(random() % 256), b = int(random() % 256), a = int(random() % 256);
        const bool alpha_fill = round % 2;
        if (alpha_fill)
            graph_->FillAlpha(s, x, y, w, h, a);
        else
            graph_->FillRect(s, x, y, w, h, r, g, b);

        Image want = before;
        // The end of the range, y + h, is formed in 64 bits, and only cells inside the surface are
        // written.
        for (int64_t row = y; row < int64_t(y) + h; ++row)
            for (int64_t col = x; col < int64_t(x) + w; ++col) {
                if (!inside(want, col, row)) continue;
                const size_t i = size_t(row * want.width + col);
                if (alpha_fill) {
                    want.alpha[i] = uint8_t(a);
                    want.pixels[i * 4 + 3] = uint8_t(a);  // the fourth byte carries the same alpha
                } else {
                    // Colours are stored blue first: r = 10, g = 20, b = 30 gives bytes 30, 20,
                    // 10.
                    want.pixels[i * 4 + 0] = uint8_t(b);
                    want.pixels[i * 4 + 1] = uint8_t(g);
                    want.pixels[i * 4 + 2] = uint8_t(r);  // the fourth byte is left alone
                }
            }
        const Image got = snapshot(s);
        ASSERT_EQ(got.pixels, want.pixels) << "seed " << seed << " round " << round;
        ASSERT_EQ(got.alpha, want.alpha) << "seed " << seed << " round " << round;
    }
}

// out = (s * a + d * (255 - a) + 127) / 255 on blue, green and red; the fourth byte stays.
void mix(uint8_t* d, const uint8_t* s, int a) {
    // Example: s = 200, d = 100, a = 128 gives (25600 + 12700 + 127) / 255 = 38427 / 255, which
    // truncates to 150. a = 0 returns d exactly, and a = 255 returns s exactly.
    for (int c = 0; c < 3; ++c) d[c] = uint8_t((s[c] * a + d[c] * (255 - a) + 127) / 255);
}

// Round r runs ops[r % 6], so each operation gets 100 of the 600 rounds.
enum class Op { kCopy, kBlendConst, kBlendAlpha, kBlendAlphaOpacity, kBlendFill, kStretchBlendAlphaTwice };

// The logo's table: copies and blends clipped to both surfaces, an alpha blend weighing a source
// without alpha plane by its fourth bytes, and a stretched blend at twice the size.
TEST_F(GraphPrimitives, LogoDrawsMatchThePixelModel) {
    const uint32_t seed = 4412;
    std::mt19937 random(seed);
    const Op ops[] = {Op::kCopy,      Op::kBlendConst, Op::kBlendAlpha, Op::kBlendAlphaOpacity,
                      Op::kBlendFill, Op::kStretchBlendAlphaTwice};
    for (int round = 0; round < 600; ++round) {
        const Op op = ops[round % 6];
        ISurface* to = make(1 + random() % 40, 1 + random() % 12, 32, random() % 2);
        ISurface* from = make(1 + random() % 40, 1 + random() % 12, 32, random() % 2);
        scribble(to, random);
        scribble(from, random);
        const Image before = snapshot(to), source = snapshot(from);
        // Origins and sizes overshoot surfaces of 1 to 40 by 12 pixels, so clipping happens on
        // every side.
        const int dx = int(random() % 60) - 20, dy = int(random() % 20) - 6;
        const int sx = int(random() % 60) - 20, sy = int(random() % 20) - 6;
        const int w = int(random() % 50) - 4, h = int(random() % 16) - 2;
        // Opacity runs from -20 to 279, so values outside 0..255 reach every call. The model
        // expects them clamped, and uses a.
        const int opacity = int(random() % 300) - 20;
        const uint8_t colour[3] = {uint8_t(random()), uint8_t(random()), uint8_t(random())};  // blue, green, red
        const int a = std::clamp(opacity, 0, 255);
        // A source pixel's weight is its alpha-map byte when the source has a map, and otherwise
        // its fourth byte.
        auto weight = [&](int64_t x, int64_t y) {
            const size_t i = size_t(y * source.width + x);
            return source.alpha.empty() ? source.pixels[i * 4 + 3] : source.alpha[i];
        };

        Image want = before;
        // Both surfaces are 32-bit, so every pixel is 4 bytes apart in the snapshot.
        auto at = [&](int64_t x, int64_t y) { return want.pixels.data() + size_t(y * want.width + x) * 4; };
        auto from_at = [&](int64_t x, int64_t y) { return source.pixels.data() + size_t(y * source.width + x) * 4; };
        switch (op) {
        case Op::kBlendFill:
            // BlendFill takes red, green and blue in that order, while colour is held blue first,
            // hence the reversed indices.
            logo_->BlendFill(to, dx, dy, w, h, colour[2], colour[1], colour[0], opacity);
            for (int64_t y = dy; y < int64_t(dy) + h; ++y)
                for (int64_t x = dx; x < int64_t(dx) + w; ++x)
                    if (inside(want, x, y)) mix(at(x, y), colour, a);
            break;
        case Op::kStretchBlendAlphaTwice: {
            // Twice the size: destination pixel (x, y) samples source (ux + (x - dx) / 2, uy + (y - dy) / 2).
            const int sw = std::clamp(w / 2, 1, source.width), sh = std::clamp(h / 2, 1, source.height);
            // The source rectangle lies wholly inside the source (sw ≤ source.width and ux ≤
            // source.width - sw), so the model clips only the destination. These two extra draws
            // shift every later round's numbers.
            const int ux = int(random() % uint32_t(source.width - sw + 1)), uy = int(random() % uint32_t(source.height - sh + 1));
            logo_->StretchBlendAlpha(to, dx, dy, sw * 2, sh * 2, from, ux, uy, sw, sh);
            for (int64_t y = dy; y < int64_t(dy) + sh * 2; ++y)
                for (int64_t x = dx; x < int64_t(dx) + sw * 2; ++x) {
                    // Example: dx = 3 and x = 6 give u = ux + 3 / 2 = ux + 1, so destination
                    // columns 5 and 6 share one source column.
                    const int64_t u = ux + (x - dx) / 2, v = uy + (y - dy) / 2;
                    if (inside(want, x, y)) mix(at(x, y), from_at(u, v), weight(u, v));
                }
            break;
        }
        default:
            if (op == Op::kCopy) logo_->Copy(to, dx, dy, from, sx, sy, w, h);
            if (op == Op::kBlendConst) logo_->BlendConst(to, dx, dy, from, sx, sy, w, h, opacity);
            if (op == Op::kBlendAlpha) logo_->BlendAlpha(to, dx, dy, from, sx, sy, w, h);
            if (op == Op::kBlendAlphaOpacity) logo_->BlendAlphaOpacity(to, dx, dy, from, sx, sy, w, h, opacity);
            // The four unscaled operations share one walk of the rectangle, with the same clipping
            // against both surfaces as IGraph3::Copy.
            for (int64_t y = 0; y < h; ++y)
                for (int64_t x = 0; x < w; ++x) {
                    if (!inside(want, dx + x, dy + y) || !inside(source, sx + x, sy + y)) continue;
                    uint8_t* d = at(dx + x, dy + y);
                    const uint8_t* s = from_at(sx + x, sy + y);
                    const int alpha = weight(sx + x, sy + y);
                    if (op == Op::kCopy) std::copy(s, s + 4, d);  // the fourth byte too, never the alpha map
                    if (op == Op::kBlendConst) mix(d, s, a);
                    if (op == Op::kBlendAlpha) mix(d, s, alpha);
                    // The weight combines the pixel's alpha and the clamped opacity, each product
                    // rounded: alpha 128 at a = 100 gives (12800 + 127) / 255 = 50.
                    if (op == Op::kBlendAlphaOpacity) mix(d, s, (alpha * a + 127) / 255);
                }
        }
        const Image got = snapshot(to);
        // The op number is the index of the operation in Op, which names the failing one.
        ASSERT_EQ(got.pixels, want.pixels) << "seed " << seed << " round " << round << " op " << int(op);
        ASSERT_EQ(got.alpha, want.alpha) << "seed " << seed << " round " << round << " op " << int(op);
    }
}

TEST_F(GraphPrimitives, CopyWithinOneSurfaceMovesOverlappingRowsIntact) {
    ISurface* s = make(4, 6, 32, false);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 4; ++x) s->GetPixelAddress(x, y)[0] = uint8_t(y * 10 + x);
    graph_->Copy(s, 0, 2, s, 0, 0, 4, 4);  // down two rows: the source rows are overwritten as they go
    // Example: (1, 5) must hold 31, the value row 3 had before the copy. A top-down row copy would
    // first have overwritten row 3 with row 1, leaving 11 there.
    for (int y = 2; y < 6; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(s->GetPixelAddress(x, y)[0], (y - 2) * 10 + x) << x << "," << y;
}

TEST_F(GraphPrimitives, SurfacesOfDifferentDepthsAreNotMixed) {
    ISurface* to = make(4, 4, 32, false);
    ISurface* from = make(4, 4, 24, false);
    std::mt19937 random(1);
    scribble(from, random);
    const Image before = snapshot(to);
    // A 24-bit source onto a 32-bit destination must leave every destination byte as it was.
    graph_->Copy(to, 0, 0, from, 0, 0, 4, 4);
    EXPECT_EQ(snapshot(to).pixels, before.pixels);
    // A null source or a null destination must return without writing anything.
    graph_->Copy(to, 0, 0, nullptr, 0, 0, 4, 4);
    graph_->FillRect(nullptr, 0, 0, 4, 4, 1, 2, 3);
    // FillAlpha otherwise also writes the fourth bytes, as the fill test shows. The check below
    // holds it to leaving them alone when the surface has no map.
    graph_->FillAlpha(to, 0, 0, 4, 4, 9);  // no alpha map: nothing at all
    EXPECT_EQ(snapshot(to).pixels, before.pixels);
}

TEST_F(GraphPrimitives, HugeRectanglesAndOriginsAreClippedWithoutOverflow) {
    ISurface* s = make(8, 8, 32, true);
    // INT_MIN + INT_MAX is -1, so this rectangle ends at x = y = -2 and covers nothing on the
    // surface; (3, 3) must still read 0 below.
    graph_->FillRect(s, -2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647, 1, 2, 3);
    // 4 + 2147483647 does not fit an int, yet the fill must still reach (7, 7), whose byte 0 is
    // blue, 9.
    graph_->FillRect(s, 4, 4, 2147483647, 2147483647, 7, 8, 9);
    EXPECT_EQ(s->GetPixelAddress(7, 7)[0], 9);
    EXPECT_EQ(s->GetPixelAddress(3, 3)[0], 0);
    // The destination origin is the largest int; the test requires only that the call returns,
    // before the alpha check that follows.
    graph_->Copy(s, 2147483647, 0, s, 0, 0, 2147483647, 8);
    graph_->FillAlpha(s, 0, 0, 2147483647, 2147483647, 200);
    EXPECT_EQ(s->GetAlphaAddress(5, 5)[0], 200);
}

}  // namespace
