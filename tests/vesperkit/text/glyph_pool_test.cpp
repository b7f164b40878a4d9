// The glyph pool and its renderer, pixel for pixel, with masks that need no font.
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "platform/faults.h"
#include "text_fixtures.h"
#include "vesperkit/text/text_surface_pool.h"

namespace {

using text_test::MemoryFactory;
using text_test::MemorySurface;
using text_test::RectSource;
using vesperkit::text::GlyphKey;

// Builds a key with text colour 10, 20, 30 (0x0A141E) and edge colour 200, 100, 50 (0xC86432).
// wide picks a fixed double-byte pair; otherwise the key holds the single byte 'A' with lead 0.
GlyphKey key_of(int size, bool wide = true, int weight = 400) {
    GlyphKey k;
    k.lead = wide ? int8_t(0xD7) : 0;
    k.character = wide ? int8_t(0xD6) : 'A';
    k.size = size;
    k.weight = weight;
    k.r = 10, k.g = 20, k.b = 30;
    k.edge_r = 200, k.edge_g = 100, k.edge_b = 50;
    return k;
}

// fonts records each font the mask source builds, and fail_font makes that build fail. Both are
// declared before pool, so they exist when the pool is made and still exist when the destructor
// releases it.
struct Pool {
    MemoryFactory factory;
    std::vector<platform::text::LogicalFont> fonts;
    bool fail_font = false;
    CTextSurfacePool* pool;
    explicit Pool(RectSource::Rect rect)
        : pool(new CTextSurfacePool(&factory, std::make_unique<RectSource>(&fonts, rect, &fail_font))) {}
    explicit Pool(std::unique_ptr<vesperkit::text::MaskSource> source)
        : pool(new CTextSurfacePool(&factory, std::move(source))) {}
    ~Pool() { pool->Release(); }
    // The memory factory makes every surface, so the cast gives access to argb and the counts.
    MemorySurface* get(const GlyphKey& k) { return static_cast<MemorySurface*>(pool->Get(k)); }
};

TEST(GlyphRenderer, BodyWithoutEdgesIsTheTextColourWithCoverageAsAlpha) {
    // A rectangle 34 mask pixels wide: 8 output columns full, the ninth half covered.
    Pool p({0, 0, 34, 64});
    MemorySurface* s = p.get(key_of(16));
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->GetWidth(), 16);
    ASSERT_EQ(s->GetHeight(), 16);
    for (int y = 0; y < 16; ++y) {
        EXPECT_EQ(s->argb(0, y), 0xFF0A141Eu);
        EXPECT_EQ(s->argb(7, y), 0xFF0A141Eu);
        EXPECT_EQ(s->argb(8, y), 0x7F0A141Eu);  // 8 of 16 samples: 8 × 255 >> 4
        // Beyond the ink the alpha is zero, but the text colour stays.
        EXPECT_EQ(s->argb(9, y), 0x000A141Eu);
        EXPECT_EQ(s->GetPixelAddress(8, y)[3], 0x7F) << "the fourth byte carries the alpha too";
    }
    s->Release();
}

TEST(GlyphRenderer, EdgesSurroundTheBodyWhichSitsAtTheLeftAndTopWidths) {
    // Edge widths (1, 1, 1, 1) on a size-16 double-byte character: 18 × 18, body at (1, 1).
    Pool p({0, 0, 32, 64});
    GlyphKey k = key_of(16);
    k.edge_left = k.edge_top = k.edge_right = k.edge_bottom = 1;
    MemorySurface* s = p.get(k);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->GetWidth(), 18);
    ASSERT_EQ(s->GetHeight(), 18);
    const uint32_t text = 0xFF0A141E, edge = 0xFFC86432;
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 18; ++x) {
            // Coverage: the 8 × 16 body dilated by one pixel on every side.
            const bool covered = x < 10 && y < 18;
            const bool body = x >= 1 && x < 9 && y >= 1 && y < 17;
            // Outside the body every pixel has the edge colour, and only its alpha depends on
            // coverage.
            const uint32_t expected = body ? text : (edge & 0x00FFFFFF) | (covered ? 0xFF000000 : 0);
            ASSERT_EQ(s->argb(x, y), expected) << x << "," << y;
        }
    s->Release();
}

TEST(GlyphRenderer, FakeBoldAddsAPixelAndHalfPixelStamps) {
    // Weight 1700: GDI weight 700; a single-byte character of size 17 is 8 + 1 wide, 17 + 1 high.
    Pool p({0, 0, 32, 68});
    MemorySurface* s = p.get(key_of(17, false, 1700));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetWidth(), 9);
    EXPECT_EQ(s->GetHeight(), 18);
    ASSERT_EQ(p.fonts.size(), 1u);
    // Here the key weight 1700 maps to the font weight 700.
    EXPECT_EQ(p.fonts[0].weight, 700);
    // The font height is -4 × size, because masks are built at four times the output size.
    EXPECT_EQ(p.fonts[0].height, -68);
    EXPECT_EQ(p.fonts[0].charset, 134);
    EXPECT_EQ(p.fonts[0].face, "\xBA\xDA\xCC\xE5");
    // The stamp at (+2, +2) widens the body by half a pixel right and down.
    EXPECT_EQ(s->argb(7, 5) >> 24, 255u);
    // The 32-sample body ends before column 8, and the bold stamp adds 2 sample columns there: 2 ×
    // 4 = 8 of 16 samples, giving 127.
    EXPECT_EQ(s->argb(8, 5) >> 24, 127u);
    EXPECT_EQ(s->argb(3, 17) >> 24, 127u);
    // Below the 68-sample body the stamp adds 2 rows, and at column 8 only 2 columns: 4 samples,
    // so 4 × 255 >> 4 = 63.
    EXPECT_EQ(s->argb(8, 17) >> 24, 63u);  // 2 × 2 samples
    s->Release();

    // Weight 1000 is not bold: GDI weight 0 and no extra pixel.
    MemorySurface* plain = p.get(key_of(17, false, 1000));
    EXPECT_EQ(plain->GetWidth(), 8);
    EXPECT_EQ(p.fonts.back().weight, 0);
    plain->Release();
}

// Colour and edge width change each round but reuse the first font. The font index and underline
// each force a new one.
TEST(GlyphRenderer, TheFontIsRebuiltOnlyWhenItsShapeChanges) {
    Pool p({0, 0, 4, 4});
    GlyphKey k = key_of(16);
    for (int r : {1, 2, 3}) {
        k.r = r;
        k.edge_left = r;
        p.get(k)->Release();
    }
    EXPECT_EQ(p.fonts.size(), 1u) << "colour and edges keep the font";
    k.font = 1;
    p.get(k)->Release();
    k.underline = 1;
    p.get(k)->Release();
    ASSERT_EQ(p.fonts.size(), 3u);
    EXPECT_EQ(p.fonts[1].face, "\xCB\xCE\xCC\xE5");
    EXPECT_TRUE(p.fonts[2].underline);
}

// Brute force straight from the definition: every stamp written pixel by pixel into full-size
// layers, then averaged. The renderer's separable stamping must give the same bytes.
std::vector<uint32_t> reference_glyph(const GlyphKey& k, const std::vector<uint8_t>& mask) {
    // s is the mask side in samples and extra is the bold pixel. w4 × h4 is the whole output in
    // samples, body plus edges.
    const int s = 4 * k.size, extra = k.fake_bold() ? 1 : 0;
    const int el = k.edge_left, et = k.edge_top, er = k.edge_right, eb = k.edge_bottom;
    const int w4 = 4 * (k.size + extra + el + er), h4 = 4 * (k.size + extra + et + eb);
    // Colour is kept in B, G, R order so that sum[0] lands in the low byte of the output word.
    std::vector<std::array<uint8_t, 3>> colour(size_t(w4) * h4);
    std::vector<uint8_t> cover(size_t(w4) * h4, 0);
    auto stamp_colour = [&](int ox, int oy, std::array<uint8_t, 3> c) {
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x)
                if (mask[size_t(y) * s + x]) colour[size_t(oy + y) * w4 + ox + x] = c;
    };
    auto stamp_white = [&](int ox, int oy) {
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x)
                if (mask[size_t(y) * s + x]) cover[size_t(oy + y) * w4 + ox + x] = 255;
    };
    const std::array<uint8_t, 3> text{uint8_t(k.b), uint8_t(k.g), uint8_t(k.r)};
    const std::array<uint8_t, 3> edge{uint8_t(k.edge_b), uint8_t(k.edge_g), uint8_t(k.edge_r)};
    const bool edged = el > 0 || et > 0 || er > 0 || eb > 0;
    // Uncovered samples still carry a colour: the edge colour when any edge is set, otherwise the
    // text colour.
    for (auto& c : colour) c = edged ? edge : text;
    if (edged) {
        // The body is painted in the text colour at the edge offset. A bold glyph gets a second
        // body half a pixel (2 samples) right and down.
        stamp_colour(4 * el, 4 * et, text);
        if (k.fake_bold()) stamp_colour(4 * el + 2, 4 * et + 2, text);
    }
    // Coverage stamps the mask at every whole-pixel offset in the edge rectangle, which dilates it
    // by the edge widths.
    for (int dy = -et; dy <= eb; ++dy)
        for (int dx = -el; dx <= er; ++dx) stamp_white(4 * (el + dx), 4 * (et + dy));
    // Bold coverage adds half-pixel stamps that reach the right and bottom edge extents.
    if (k.fake_bold()) {
        if (er <= 0 && eb <= 0) stamp_white(4 * el + 2, 4 * et + 2);
        stamp_white(4 * (el + er) + 2, 4 * et + 2);
        stamp_white(4 * el + 2, 4 * (et + eb) + 2);
    }
    const int w = int(k.width()), h = int(k.height());
    std::vector<uint32_t> out(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Each output pixel averages its 4 × 4 samples by summing and shifting right by 4, so
            // 16 full samples give 16 × 255 >> 4 = 255.
            int sum[4] = {};
            for (int by = 0; by < 4; ++by)
                for (int bx = 0; bx < 4; ++bx) {
                    const size_t i = size_t(4 * y + by) * w4 + 4 * x + bx;
                    for (int c = 0; c < 3; ++c) sum[c] += colour[i][c];
                    sum[3] += cover[i];
                }
            out[size_t(y) * w + x] = uint32_t(sum[3] >> 4) << 24 | uint32_t(sum[2] >> 4) << 16 |
                                     uint32_t(sum[1] >> 4) << 8 | uint32_t(sum[0] >> 4);
        }
    return out;
}

TEST(GlyphRenderer, SeparableStampsEqualStampingEveryOffset) {
    // The seed is random on each run and printed on failure, so a failing round can be rerun.
    const uint32_t seed = std::random_device{}();
    std::mt19937 rng(seed);
    for (int round = 0; round < 60; ++round) {
        // Sizes range from 2 to 10, and about a third of the rounds use weight 1400.
        GlyphKey k = key_of(2 + int(rng() % 9), rng() % 2, rng() % 3 == 0 ? 1400 : 400);
        // Wide outlines now and then: many offsets take the renderer's other dilation path.
        const unsigned widest = round % 5 == 0 ? 12 : 4;
        k.edge_left = int(rng() % widest), k.edge_top = int(rng() % widest);
        k.edge_right = int(rng() % widest), k.edge_bottom = int(rng() % widest);
        k.r = int(rng() % 256), k.edge_g = int(rng() % 256);
        const int s = 4 * k.size;
        const uint32_t pattern = rng();
        std::vector<uint8_t> mask(size_t(s) * s);
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x) mask[size_t(y) * s + x] = ((x * 7 + y * 13 + pattern) % 11) < 3;
        // The source answers each sample from the same mask the reference uses; the last two
        // arguments are ignored.
        Pool p(std::make_unique<text_test::PatternSource>([&](int x, int y, int, int) {
            return mask[size_t(y) * s + x] != 0;
        }));
        MemorySurface* got = p.get(k);
        ASSERT_NE(got, nullptr);
        const auto expected = reference_glyph(k, mask);
        for (int y = 0; y < got->GetHeight(); ++y)
            for (int x = 0; x < got->GetWidth(); ++x)
                ASSERT_EQ(got->argb(x, y), expected[size_t(y) * got->GetWidth() + x])
                    << "seed " << seed << " round " << round << " at " << x << "," << y;
        got->Release();
    }
}

TEST(GlyphPool, SharesOneSurfacePerLookAndReleasesEverythingAtTeardown) {
    // live_surfaces counts the MemorySurface objects alive, and it must return to this value once
    // the pool is gone.
    const int before = text_test::live_surfaces;
    {
        Pool p({0, 0, 8, 8});
        GlyphKey k = key_of(16);
        MemorySurface* a = p.get(k);
        MemorySurface* b = p.get(k);
        EXPECT_EQ(a, b);
        EXPECT_EQ(a->count(), 3) << "the map's and two callers'";
        // A different colour is a different key, so a second surface is rendered and cached.
        k.r = 99;
        MemorySurface* c = p.get(k);
        EXPECT_NE(c, a);
        EXPECT_EQ(p.pool->cached(), 2u);

        // Characters hold the glyph; the surface outlives them while the pool keeps it.
        CTextSurface* one = CTextSurface::Create(5, 6, key_of(16), *p.pool);
        // The character takes its own reference on the pooled surface a.
        ASSERT_NE(one, nullptr);
        EXPECT_EQ(one->GetSurface(), a);
        EXPECT_EQ(one->GetPenX(), 5);
        EXPECT_EQ(one->GetRed(), 10);
        CTextSurface* moved = one->MovedBy(INT32_MAX, -1);
        EXPECT_EQ(moved->GetPenX(), int(uint32_t(5) + uint32_t(INT32_MAX))) << "wrapped, not undefined";
        EXPECT_EQ(moved->GetSurface(), a);
        one->Release();
        moved->Release();
        a->Release(), b->Release(), c->Release();
        // Only the pool's reference remains once the characters and callers have let go.
        EXPECT_EQ(a->count(), 1);
    }
    EXPECT_EQ(text_test::live_surfaces, before);
}

TEST(GlyphPool, FailuresAreNotCachedAndTheGlyphIsTriedAgain) {
    Pool p({0, 0, 8, 8});
    // A factory failure, and then a font failure, each give null.
    p.factory.fail = true;
    EXPECT_EQ(p.get(key_of(16)), nullptr);
    p.factory.fail = false;
    p.fail_font = true;
    EXPECT_EQ(p.get(key_of(16)), nullptr);
    EXPECT_EQ(p.pool->cached(), 0u);
    EXPECT_EQ(text_test::live_surfaces, 0) << "the surface of a failed render is released";
    p.fail_font = false;
    MemorySurface* s = p.get(key_of(16));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->argb(0, 0) >> 24, 255u);
    s->Release();
    EXPECT_EQ(p.pool->cached(), 1u);
    // A size-0 key has no glyph, so Create returns null.
    EXPECT_EQ(CTextSurface::Create(0, 0, key_of(0), *p.pool), nullptr) << "no glyph, no character";
}

TEST(GlyphPool, RefusesSizesAndEdgesBeyondItsLimits) {
    Pool p({0, 0, 8, 8});
    struct Case {
        int size, edge;
    };
    // Sizes outside 1 to 512 and bottom edges outside 0 to 255 are refused.
    for (Case c : {Case{0, 0}, Case{-3, 0}, Case{513, 0}, Case{16, -1}, Case{16, 256}}) {
        GlyphKey k = key_of(c.size);
        k.edge_bottom = c.edge;
        EXPECT_EQ(p.get(k), nullptr) << c.size << " " << c.edge;
    }
    // Every refusal came before any surface was made.
    EXPECT_EQ(p.factory.made, 0);
    GlyphKey big = key_of(512);
    big.edge_left = big.edge_right = 255;
    MemorySurface* s = p.get(big);
    ASSERT_NE(s, nullptr);
    // A double-byte glyph is as wide as its size plus its left and right edges: 512 + 255 + 255.
    EXPECT_EQ(s->GetWidth(), 512 + 510);
    s->Release();
}

}  // namespace
