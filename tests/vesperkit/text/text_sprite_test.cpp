// Text sprites: image sizes, the disc dilation against a brute-force one, the composition of body
// and edge, the dash bar, clamping of weights, and the cache's trimming.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "interfaces/graph.h"
#include "interfaces/host.h"
#include "support/service_module.h"
#include "text_fixtures.h"
#include "vesperkit/text/disc_dilation.h"
#include "vesperkit/text/text_sprite_cache.h"

namespace {

using test_support::Held;
using text_test::MemoryFactory;
using text_test::MemorySurface;
using text_test::RectSource;
using vesperkit::text::CharSpriteProperty;
using vesperkit::text::CTextSpriteCache;

constexpr const char* kWide = "\xD7\xD6";  // one double-byte character

class TextSprite : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(graph_); }
    // Every character inks its whole cell.
    std::unique_ptr<CTextSpriteCache> cache(IGraph3* graph = nullptr) {
        return std::make_unique<CTextSpriteCache>(&factory_, graph ? graph : graph_.get(),
                                                  std::make_unique<RectSource>(&fonts_, RectSource::Rect{0, 0, 1 << 20, 1 << 20}));
    }
    MemorySurface* get(CTextSpriteCache& c, const CharSpriteProperty& look, const std::string& text) {
        return static_cast<MemorySurface*>(c.Get(look, text));
    }
    MemoryFactory factory_;
    std::vector<platform::text::LogicalFont> fonts_;
    Held<IGraph3> graph_{test_support::create_service<IGraph3>("Lattix", IID_IGraph3)};
};

TEST_F(TextSprite, ImageSizeFollowsTheFirstByteTheSizeAndTheWeights) {
    auto c = cache();
    struct Case {
        const char* text;
        int size;
        float bold, edge;
        int w, h;
    };
    const Case cases[] = {
        {"A", 17, 0, 0, 9, 17},     {"AB", 16, 0, 0, 8, 16},     {kWide, 16, 0, 0, 16, 16},
        {"A", 1, 0, 0, 1, 1},       {kWide, 16, 1.5f, 3, 22, 22}, {kWide, 16, 3, 1.5f, 22, 22},
        {kWide, 16, 0.25f, 0, 18, 18},
        // Weights the renderer cannot use are drawn as 0 or as 64.
        {kWide, 16, std::numeric_limits<float>::quiet_NaN(), -2, 16, 16},
        {kWide, 16, std::numeric_limits<float>::infinity(), 0, 16, 16},
        {kWide, 8, 1e30f, 0, 8 + 128, 8 + 128},
    };
    for (const Case& k : cases) {
        CharSpriteProperty look;
        look.size = k.size;
        look.bold_weight = k.bold;
        look.edge_weight = k.edge;
        MemorySurface* s = get(*c, look, k.text);
        ASSERT_NE(s, nullptr) << k.text << " " << k.size;
        EXPECT_EQ(s->GetWidth(), k.w) << k.text << " " << k.size << " " << k.bold << " " << k.edge;
        EXPECT_EQ(s->GetHeight(), k.h) << k.text << " " << k.size << " " << k.bold << " " << k.edge;
        s->Release();
    }
}

TEST_F(TextSprite, EmptyTextAndSizesOutOfRangeGiveNoImage) {
    auto c = cache();
    CharSpriteProperty look;
    EXPECT_EQ(c->Get(look, ""), nullptr);
    for (int size : {0, -5, 513}) {
        look.size = size;
        EXPECT_EQ(c->Get(look, "A"), nullptr) << size;
    }
    EXPECT_EQ(factory_.made, 0);
}

TEST_F(TextSprite, WithoutEdgeTheImageIsTheTextColourWithTheBodyAsAlpha) {
    auto c = cache();
    CharSpriteProperty look;
    look.color = {10, 20, 30, 255};
    MemorySurface* s = get(*c, look, kWide);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(s->argb(x, y), 0xFF0A141Eu);
    s->Release();
    ASSERT_EQ(fonts_.size(), 1u);
    EXPECT_EQ(fonts_[0].height, -64);
    EXPECT_EQ(fonts_[0].weight, 0);
    EXPECT_EQ(fonts_[0].face, "\xBA\xDA\xCC\xE5");
}

TEST_F(TextSprite, BoldAndEdgeBlendTheBodyOverTheEdgeAtTheMarginDifference) {
    // Bold 1.5 and edge 3: 22 × 22, the bold body (16 + 2 × 2 wide) blended at (1, 1).
    auto c = cache();
    CharSpriteProperty look;
    look.color = {250, 0, 0, 255};
    look.edge_color = {0, 0, 250, 255};
    look.bold_weight = 1.5f;
    look.edge_weight = 3.0f;
    MemorySurface* s = get(*c, look, kWide);
    ASSERT_NE(s, nullptr);
    // Inside the character: the text colour, opaque.
    EXPECT_EQ(s->argb(11, 11), 0xFFFA0000u);
    // Column 0 beside the body: inside the edge's reach (12 mask pixels), outside the bold's.
    EXPECT_EQ(s->argb(0, 10), 0xFF0000FAu);
    // The corner lies beyond the edge disc: sqrt(9² + 9²) > 12 mask pixels.
    EXPECT_EQ(s->argb(0, 0) >> 24, 0u);
    // Output column 1 is the bold body's column 0: half its samples lie within 6 mask pixels of
    // the ink, so the text colour is blended at alpha 127 over the edge colour.
    const uint32_t mixed_red = (250 * 127 + 0 * 128 + 127) / 255, mixed_blue = (0 * 127 + 250 * 128 + 127) / 255;
    EXPECT_EQ(s->argb(1, 10), 0xFF000000u | mixed_red << 16 | mixed_blue);
    s->Release();
}

TEST_F(TextSprite, DashBarIsTheMiddleTwelfthOfTheInnerArea) {
    MemoryFactory factory;
    vesperkit::text::CDashSpriteRenderer dash(&factory, graph_.get());
    CharSpriteProperty look;
    look.edge_weight = 2.0f;
    ISurface* s = dash.Render(look, 100, 20);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetWidth(), 100);
    EXPECT_EQ(s->GetHeight(), 20);
    const auto& m = dash.composer();
    ASSERT_EQ(m.mask_width(), 384);
    ASSERT_EQ(m.mask_height(), 64);
    for (int y = 0; y < 64; ++y) {
        const bool bar = y >= 29 && y <= 33;
        for (int x : {0, 200, 383}) ASSERT_EQ(m.mask()[y * 384 + x], bar ? 255 : 0) << y;
    }
    s->Release();

    // No margins: the bar is rows 37 to 42 of 80, so output rows 9 and 10 carry three rows each.
    look.edge_weight = 0;
    auto* plain = static_cast<MemorySurface*>(dash.Render(look, 10, 20));
    EXPECT_EQ(plain->argb(5, 8) >> 24, 0u);
    EXPECT_EQ(plain->argb(5, 9) >> 24, 191u);
    EXPECT_EQ(plain->argb(5, 10) >> 24, 191u);
    EXPECT_EQ(plain->argb(5, 11) >> 24, 0u);
    plain->Release();

    // Nothing left inside the margins, or sides beyond the limit: no image.
    look.edge_weight = 2.0f;
    EXPECT_EQ(dash.Render(look, 100, 4), nullptr);
    EXPECT_EQ(dash.Render(look, 4, 20), nullptr);
    EXPECT_EQ(dash.Render(look, 0, 20), nullptr);
    EXPECT_EQ(dash.Render(look, 5000, 20), nullptr);
}

// The kernel OR-ed at every ink pixel, as the definition reads.
std::vector<uint8_t> brute_force_dilation(const std::vector<uint8_t>& mask, int mw, int mh, float weight) {
    const int c = int(std::ceil(weight));
    const int lw = mw + 8 * c, lh = mh + 8 * c, side = 8 * c + 1;
    const double r = 4.0 * double(weight);
    std::vector<uint8_t> layer(size_t(lw) * lh, 0);
    for (int my = 0; my < mh; ++my)
        for (int mx = 0; mx < mw; ++mx) {
            if (!mask[size_t(my) * mw + mx]) continue;
            for (int ky = 0; ky < side; ++ky)
                for (int kx = 0; kx < side; ++kx) {
                    const double dx = kx - 4 * c, dy = ky - 4 * c;
                    if (dx * dx + dy * dy <= r * r) layer[size_t(my + ky) * lw + mx + kx] = 255;
                }
        }
    return layer;
}

TEST(DiscDilation, EqualsStampingTheKernelAtEveryInkPixel) {
    const uint32_t seed = std::random_device{}();
    std::mt19937 rng(seed);
    std::vector<int64_t> work;
    for (int round = 0; round < 80; ++round) {
        const int mw = 1 + int(rng() % 40), mh = 1 + int(rng() % 40);
        const float weights[] = {0.25f, 0.5f, 1.0f, 1.5f, 1.7f, 2.0f, 2.33f, 3.0f};
        const float weight = weights[rng() % 8];
        std::vector<uint8_t> mask(size_t(mw) * mh);
        const unsigned density = 1 + rng() % 20;
        for (auto& m : mask) m = rng() % 100 < density ? 255 : 0;
        const int c = int(std::ceil(weight));
        const int lw = mw + 8 * c, lh = mh + 8 * c;
        std::vector<uint8_t> fast(size_t(lw) * lh, 0);
        ASSERT_TRUE(vesperkit::text::dilate_disc({mask.data(), mw, mw, mh}, 4 * c, 4.0 * weight, fast.data(), lw, lh,
                                                 work));
        ASSERT_EQ(fast, brute_force_dilation(mask, mw, mh, weight))
            << "seed " << seed << " round " << round << " " << mw << "x" << mh << " weight " << weight;
    }
}

TEST_F(TextSprite, CacheSharesImagesAndTrimsTheLeastRecentlyUsed) {
    auto c = cache();
    CharSpriteProperty look;
    MemorySurface* first = get(*c, look, "A");
    MemorySurface* again = get(*c, look, "A");
    EXPECT_EQ(first, again);
    EXPECT_EQ(first->count(), 3);
    again->Release();
    EXPECT_EQ(c->entries(), 1u);

    // Size-512 characters are 1 MiB each. Fifteen of them and the "A" stay below the high-water
    // mark; the oldest big one is used again; the sixteenth is added without a trim (the trim
    // comes before the look-up, when the total was still 15 MiB and 512 bytes).
    look.size = 512;
    std::vector<MemorySurface*> big;
    for (int i = 0; i < 16; ++i) {
        look.color.r = uint8_t(i);
        if (i == 15) {
            look.color.r = 0;
            get(*c, look, kWide)->Release();
            look.color.r = 15;
        }
        big.push_back(get(*c, look, kWide));
        ASSERT_NE(big.back(), nullptr);
    }
    EXPECT_EQ(c->entries(), 17u);
    EXPECT_EQ(c->total_bytes(), 16 * 1024 * 1024 + 512);
    look.color.r = 200;
    get(*c, look, kWide)->Release();
    // The trim went oldest first: the "A" and big ones 1 to 9 (16 MiB + 512 bytes falls below
    // 8 MiB after them); the one used again stayed. Then the new one came in.
    EXPECT_EQ(c->entries(), 17u - 10u + 1u);
    EXPECT_EQ(c->total_bytes(), 8 * 1024 * 1024);
    // The trimmed images stay alive for whoever holds them.
    EXPECT_EQ(first->count(), 1);
    EXPECT_EQ(big[1]->count(), 1);
    EXPECT_EQ(big[9]->count(), 1);
    EXPECT_EQ(big[10]->count(), 2);
    EXPECT_EQ(big[0]->count(), 2) << "used recently, still cached";
    first->Release();
    for (auto* s : big) s->Release();
    c.reset();
    EXPECT_EQ(text_test::live_surfaces, 0);
}

TEST_F(TextSprite, FailuresGiveNoImageAndLeakNothing) {
    factory_.fail = true;
    auto c = cache();
    CharSpriteProperty look;
    look.edge_weight = 2;
    EXPECT_EQ(c->Get(look, "A"), nullptr);
    factory_.fail = false;
    CTextSpriteCache no_graph(&factory_, nullptr, std::make_unique<RectSource>(nullptr, RectSource::Rect{0, 0, 9, 9}));
    EXPECT_EQ(no_graph.Get(look, "A"), nullptr);
    EXPECT_EQ(text_test::live_surfaces, 0);
    EXPECT_EQ(no_graph.entries(), 0u);
}

}  // namespace
