// Every software kind: the ends of the transition, coverage that grows with the rate, pairs that
// must agree, the geometric maps on coordinate-coded scenes, and hostile rates.
#include <cmath>
#include <limits>
#include <set>

#include "transition_fixture.h"

namespace transition_test {
namespace {

constexpr int kW = 64, kH = 48;

// Pixels equal to the scene's, colour bytes only.
int matching(const std::vector<uint8_t>& frame, GuardedSurface& scene) {
    const std::vector<uint8_t> s = scene.pixels();
    int n = 0;
    for (size_t i = 0; i + 3 < frame.size(); i += 4)
        n += frame[i] == s[i] && frame[i + 1] == s[i + 1] && frame[i + 2] == s[i + 2];
    return n;
}

TEST_F(Transitions, EveryNumberShowsTheOldSceneAtZeroAndTheNewAtOne) {
    GuardedSurface next(kW, kH), prev(kW, kH);
    fill_random(next, 1);
    fill_random(prev, 2);
    // Left out, each tested on its own below: the blinds already show their first line, the growing
    // stars one pixel, the fade-out blur blurs at strength 1 from the start, the polygon explosion
    // samples by texel and keeps near fragments in view at the end.
    const std::set<int> not_old_at_zero = {7, 8, 9, 14, 16, 34, 50}, not_new_at_one = {15, 17, 34};
    for (int number = 1; number <= 53; ++number) {
        if (!not_old_at_zero.count(number)) {
            EXPECT_EQ(matching(frame(number, next, prev, 0.0f), prev), kW * kH) << "number " << number;
        }
        if (!not_new_at_one.count(number)) {
            EXPECT_EQ(matching(frame(number, next, prev, 1.0f), next), kW * kH) << "number " << number;
        }
    }
}

TEST_F(Transitions, NumbersOutsideTheTableMakeNothing) {
    for (int number : {0, -1, 54, 1000, std::numeric_limits<int>::min()})
        EXPECT_FALSE(vesperkit::transitions::create_software_transition(number, toolkit_.get(), factory_.get(), random_))
            << number;
}

TEST_F(Transitions, RevealingKindsCoverMoreOfTheNewSceneAsTheRateGrows) {
    GuardedSurface next(kW, kH), prev(kW, kH), to(kW, kH);
    fill_random(next, 3);
    fill_random(prev, 4);
    for (int number : {7, 8, 9, 12, 13, 14, 16, 24, 36, 45, 46}) {
        auto t = begin(number, kW, kH);
        ASSERT_TRUE(t);
        int last = -1;
        for (int step = 0; step <= 10; ++step) {
            ASSERT_TRUE(t->Update(&to, &next, &prev, float(step) / 10));
            const int covered = matching(to.pixels(), next);
            EXPECT_GE(covered, last) << "number " << number << " step " << step;
            last = covered;
        }
        EXPECT_EQ(last, kW * kH) << number;
    }
}

std::vector<uint8_t> mirrored(std::vector<uint8_t> px, int w, int h, bool horizontally) {
    std::vector<uint8_t> out(px.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int sx = horizontally ? w - 1 - x : x, sy = horizontally ? y : h - 1 - y;
            std::memcpy(&out[(size_t(y) * w + x) * 4], &px[(size_t(sy) * w + sx) * 4], 4);
        }
    return out;
}

// Left-to-right is right-to-left seen in a mirror, top-to-bottom is bottom-to-top; at rates where
// (extent + 254) * r is whole (66 + 254 = 320, 50 + 254 = 304).
TEST_F(Transitions, MirroredBandsAgree) {
    struct Pair {
        int forward, backward;
        bool horizontally;
        float rate;
    };
    for (const Pair& p : {Pair{45, 46, true, 0.5f}, Pair{45, 46, true, 0.25f}, Pair{12, 13, false, 0.5f},
                          Pair{12, 13, false, 0.75f}}) {
        constexpr int w = 66, h = 50;
        GuardedSurface next(w, h), prev(w, h), next_m(w, h), prev_m(w, h);
        fill_random(next, 5);
        fill_random(prev, 6);
        next_m.set_pixels(mirrored(next.pixels(), w, h, p.horizontally));
        prev_m.set_pixels(mirrored(prev.pixels(), w, h, p.horizontally));
        const auto a = colours(frame(p.forward, next, prev, p.rate));
        const auto b = colours(mirrored(frame(p.backward, next_m, prev_m, p.rate), w, h, p.horizontally));
        EXPECT_EQ(a, b) << p.forward << "/" << p.backward << " at " << p.rate;
    }
}

// A shrinking star at r is the growing one at 1 - r with the scenes exchanged; a backward card flip
// at r is the forward one at 1 - r with the scenes exchanged.
TEST_F(Transitions, ReversedVariantsAreTheForwardOnesRunBackwards) {
    GuardedSurface a(kW, kH), b(kW, kH);
    fill_random(a, 7);
    fill_random(b, 8);
    for (auto [growing, shrinking] : {std::pair{14, 15}, std::pair{16, 17}, std::pair{26, 25}, std::pair{28, 29}})
        for (float r : {0.25f, 0.5f, 0.75f})
            EXPECT_EQ(colours(frame(shrinking, a, b, r)), colours(frame(growing, b, a, 1.0f - r)))
                << growing << "/" << shrinking << " at " << r;
}

TEST_F(Transitions, BlindsShowTheirFirstLineAtZeroAndTheStripesHalfway) {
    GuardedSurface next(640, 20), prev(640, 20);
    code_coordinates(next, 0xEE);
    code_coordinates(prev, 0x11);
    auto red = [](const std::vector<uint8_t>& f, int w, int x, int y) { return f[(size_t(y) * w + x) * 4 + 2]; };
    const auto at_zero = frame(8, next, prev, 0.0f);
    for (int x = 0; x < 640; ++x) EXPECT_EQ(red(at_zero, 640, x, 7), x == 0 ? 0xEE : 0x11) << x;
    // Front at 208: new behind it, then stripes of 15, 14, ... pixels at the left of each cell.
    const auto half = frame(8, next, prev, 0.5f);
    for (int x = 0; x < 640; ++x) {
        const int cell = (x - 208) / 16, in_cell = (x - 208) % 16;
        const bool is_new = x < 208 || (cell < 15 && in_cell < 15 - cell);
        EXPECT_EQ(red(half, 640, x, 3), is_new ? 0xEE : 0x11) << x;
    }
    GuardedSurface tall_next(4, 40), tall_prev(4, 40);
    code_coordinates(tall_next, 0xEE);
    code_coordinates(tall_prev, 0x11);
    const auto rows_at_zero = frame(7, tall_next, tall_prev, 0.0f);
    for (int y = 0; y < 40; ++y) EXPECT_EQ(red(rows_at_zero, 4, 2, y), y == 0 ? 0xEE : 0x11) << y;
}

TEST_F(Transitions, BandSitsWhereTheRateSays) {
    // 640 wide at 0.5: the band starts at trunc(894 * 0.5) - 254 = 193 and is 254 wide.
    GuardedSurface next(640, 2), prev(640, 2);
    for (int x = 0; x < 640; ++x)
        for (int y = 0; y < 2; ++y) {
            next.set_pixel(x, y, 0x000000);
            prev.set_pixel(x, y, 0xFFFFFF);
        }
    const auto f = frame(45, next, prev, 0.5f);
    for (int x = 0; x < 640; ++x) {
        // The old scene weighs level / 255: levels 1 .. 254 across the band.
        const int want = x < 193 ? 0 : x >= 193 + 254 ? 255 : x - 193 + 1;
        EXPECT_EQ(f[size_t(x) * 4], want) << x;
    }
}

TEST_F(Transitions, MosaicBlocksAreCentredAndOfOneColour) {
    // r = 0.25: blocks of 49; on 200 x 100 the first column is (100 mod 49) = 2 wide and the first
    // row (50 mod 49) = 1 high.
    GuardedSurface next(200, 100), prev(200, 100);
    fill_random(next, 9);
    fill_random(prev, 10);
    const auto f = frame(6, next, prev, 0.25f);
    auto px = [&](int x, int y) { return colour(*reinterpret_cast<const uint32_t*>(&f[(size_t(y) * 200 + x) * 4])); };
    for (int y = 1; y < 50; ++y)
        for (int x = 2; x < 51; ++x) ASSERT_EQ(px(x, y), px(2, 1)) << x << "," << y;
    EXPECT_NE(px(51, 1), px(2, 1));
    EXPECT_NE(px(2, 50), px(2, 1));
    EXPECT_NE(px(1, 1), px(2, 1));
    // The last block row and column are cut at the screen, and drawn: the corner block is 2 x 1.
    EXPECT_EQ(px(199, 99), px(198, 99));
    EXPECT_NE(px(198, 99), px(197, 99));
    EXPECT_NE(px(198, 99), px(198, 98));
}

TEST_F(Transitions, RotationMapsTheCoordinatesOfTheTurnedScene) {
    GuardedSurface next(kW, kH), prev(kW, kH);
    code_coordinates(next, 0xEE);
    code_coordinates(prev, 0x11);
    // Rotating in at 0.5: the new scene at half size turned half round, (x, y) showing
    // new(3cx - 2x, 3cy - 2y) where that lies on the screen, the old scene elsewhere.
    const auto f = frame(21, next, prev, 0.5f);
    const int cx = kW / 2, cy = kH / 2;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int u = 3 * cx - 2 * x, v = 3 * cy - 2 * y;
            const bool inside = u >= 0 && u < kW && v >= 0 && v < kH;
            const uint32_t want = inside ? uint32_t(u | v << 8 | 0xEE << 16) : uint32_t(x | y << 8 | 0x11 << 16);
            ASSERT_EQ(colour(*reinterpret_cast<const uint32_t*>(&f[(size_t(y) * kW + x) * 4])), want) << x << "," << y;
        }
    // Below the smallest scale the background scene shows, not the previous frame.
    EXPECT_EQ(matching(frame(20, next, prev, 0.995f), next), kW * kH);
    EXPECT_EQ(matching(frame(23, next, prev, 0.005f), prev), kW * kH);
}

TEST_F(Transitions, EdgeOnCardIsBlackAndStretchSqueezesBothScenes) {
    GuardedSurface next(kW, kH), prev(kW, kH);
    code_coordinates(next, 0xEE);
    code_coordinates(prev, 0x11);
    for (int number : {26, 25, 28, 29}) {
        const auto f = frame(number, next, prev, 0.5f);
        for (size_t i = 0; i < f.size(); i += 4) ASSERT_EQ(f[i] | f[i + 1] | f[i + 2], 0) << number << " byte " << i;
    }
    // 640 wide at 0.25: the new scene in 160 columns, every fourth of its columns, the old one in 480.
    GuardedSurface wide_next(640, 2), wide_prev(640, 2);
    for (int x = 0; x < 640; ++x)
        for (int y = 0; y < 2; ++y) {
            wide_next.set_pixel(x, y, uint32_t(x) | 0xEE0000u);
            wide_prev.set_pixel(x, y, uint32_t(x) | 0x110000u);
        }
    const auto s = frame(43, wide_next, wide_prev, 0.25f);
    for (int x = 0; x < 640; ++x) {
        uint32_t p;
        std::memcpy(&p, &s[size_t(x) * 4], 4);
        // Each destination pixel takes the source pixel under its centre.
        const uint32_t want = x < 160 ? uint32_t(x * 4 + 2) | 0xEE0000u : uint32_t((4 * (x - 160) + 2) / 3) | 0x110000u;
        ASSERT_EQ(colour(p), want) << x;
    }
}

TEST_F(Transitions, PageFoldStartsHalfwayDownAtAQuarter) {
    GuardedSurface next(640, 480), prev(640, 480);
    code_coordinates(next, 0xEE);
    code_coordinates(prev, 0x11);
    const auto f = frame(36, next, prev, 0.25f);
    auto px = [&](int x, int y) {
        uint32_t p;
        std::memcpy(&p, &f[(size_t(y) * 640 + x) * 4], 4);
        return colour(p);
    };
    // a = 320, b = 240: rows above 240 untouched; row 240 shows the page's back from column 320.
    EXPECT_EQ(px(639, 239), uint32_t(639 & 0xFF) | uint32_t(239) << 8 | 0x110000u);
    EXPECT_EQ(px(319, 240), uint32_t(319 & 0xFF) | uint32_t(240) << 8 | 0x110000u);
    EXPECT_EQ(px(320, 240), uint32_t(639 & 0xFF) | uint32_t(479 & 0xFF) << 8 | 0x110000u);
    // Further down the fold narrows and the new scene shows to its right.
    EXPECT_EQ(px(639, 400), uint32_t(639 & 0xFF) | uint32_t(400 & 0xFF) << 8 | 0xEE0000u);
}

TEST_F(Transitions, StarStartsAsOnePixelAndEndsCoveringTheScreen) {
    GuardedSurface next(kW, kH), prev(kW, kH);
    fill_random(next, 11);
    fill_random(prev, 12);
    for (auto [number, rate, star, background] :
         {std::tuple{14, 0.0f, &next, &prev}, std::tuple{16, 0.0f, &next, &prev}, std::tuple{15, 1.0f, &prev, &next},
          std::tuple{17, 1.0f, &prev, &next}}) {
        const auto f = frame(number, next, prev, rate);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                uint32_t p;
                std::memcpy(&p, &f[(size_t(y) * kW + x) * 4], 4);
                const bool centre = x == kW / 2 && y == kH / 2;
                ASSERT_EQ(colour(p), colour((centre ? star : background)->pixel(x, y))) << number << " " << x << "," << y;
            }
    }
    GuardedSurface big_next(800, 600), big_prev(800, 600);
    fill_random(big_next, 13);
    fill_random(big_prev, 14);
    EXPECT_EQ(matching(frame(14, big_next, big_prev, 1.0f), big_next), 800 * 600);
}

TEST_F(Transitions, PolygonFragmentsShowTheOldSceneInPlaceAtZero) {
    GuardedSurface next(kW, kH), prev(kW, kH);
    code_coordinates(next, 0xEE);
    code_coordinates(prev, 0x11);
    const auto f = frame(34, next, prev, 0.0f);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint8_t* p = &f[(size_t(y) * kW + x) * 4];
            ASSERT_EQ(p[2], 0x11) << x << "," << y;  // every pixel covered by a fragment
            // Nearest texels: each pixel shows its own texel or a neighbour's.
            ASSERT_LE(std::abs(int(p[0]) - x), 1) << x << "," << y;
            ASSERT_LE(std::abs(int(p[1]) - y), 1) << x << "," << y;
        }
    // Halfway the fragments fly and spin: some of the new scene shows between them, some old remains.
    const auto mid = frame(34, next, prev, 0.5f);
    int old_pixels = 0, new_pixels = 0;
    for (size_t i = 2; i < mid.size(); i += 4) (mid[i] == 0x11 ? old_pixels : new_pixels)++;
    EXPECT_GT(old_pixels, 0);
    EXPECT_GT(new_pixels, 0);
}

TEST_F(Transitions, FadeOutBlurStartsBlurredAtStrengthOne) {
    GuardedSurface next(kW, 1), prev(kW, 1);
    for (int x = 0; x < kW; ++x) {
        prev.set_pixel(x, 0, x % 2 ? 0x606060u : 0x000000u);
        next.set_pixel(x, 0, 0xFFFFFFu);
    }
    const auto f = frame(50, next, prev, 0.0f);
    // Radius 1 over alternating 0 and 0x60: the inner pixels average three.
    EXPECT_EQ(f[4 * 10], (0x60 + 0 + 0x60 + 1) / 3);
    EXPECT_EQ(f[4 * 11], (0 + 0x60 + 0 + 1) / 3);
}

// Rates from scripts are not checked: every number draws every one of them within its surfaces.
TEST_F(Transitions, HostileRatesDrawWithinTheSurfaces) {
    GuardedSurface next(kW, kH), prev(kW, kH);
    fill_random(next, 15);
    fill_random(prev, 16);
    const float inf = std::numeric_limits<float>::infinity();
    for (int number = 1; number <= 53; ++number) {
        auto t = begin(number, kW, kH);
        ASSERT_TRUE(t);
        GuardedSurface to(kW, kH);
        for (float r : {-1.0f, 1.01f, 2.0f, 1e6f, std::nanf(""), inf, -inf, 0.5f})
            EXPECT_TRUE(t->Update(&to, &next, &prev, r)) << number << " at " << r;
        EXPECT_TRUE(to.intact()) << number;
        EXPECT_TRUE(t->End());
    }
}

// A screen bigger than the transition was begun with draws only what its tables cover; a missing
// or non-32-bit surface fails the frame.
TEST_F(Transitions, SurfacesOfOtherSizesStayInBounds) {
    GuardedSurface next(kW, kH), prev(kW, kH), big(kW + 9, kH + 5), small(kW - 7, kH - 3);
    fill_random(next, 17);
    fill_random(prev, 18);
    for (int number = 1; number <= 53; ++number) {
        auto t = begin(number, kW, kH);
        ASSERT_TRUE(t);
        EXPECT_TRUE(t->Update(&big, &next, &prev, 0.5f)) << number;
        EXPECT_TRUE(t->Update(&small, &next, &prev, 0.5f)) << number;
        EXPECT_FALSE(t->Update(nullptr, &next, &prev, 0.5f)) << number;
        EXPECT_TRUE(big.intact() && small.intact()) << number;
    }
}

}  // namespace
}  // namespace transition_test
