// The renderers with the installed fonts: properties that hold for every character and size.
#include <gtest/gtest.h>

#include <set>

#include "interfaces/graph.h"
#include "interfaces/host.h"
#include "support/service_module.h"
#include "text_fixtures.h"
#include "vesperkit/text/text_sprite_cache.h"
#include "vesperkit/text/text_surface_pool.h"

namespace {

using text_test::MemoryFactory;
using text_test::MemorySurface;
using vesperkit::text::GlyphKey;

// The seventeen alphas a 4 × 4 block of black-and-white samples can give.
std::set<int> alpha_levels() {
    // k × 255 >> 4 for k set samples out of 16; for example, 8 gives 127 and 16 gives 255.
    std::set<int> levels;
    for (int k = 0; k <= 16; ++k) levels.insert(k * 255 >> 4);
    return levels;
}

struct Character {
    // A lead of 0 marks a single-byte character held in trail.
    int8_t lead, trail;
};
constexpr Character kCharacters[] = {{int8_t(0xD7), int8_t(0xD6)}, {int8_t(0xB0), int8_t(0xA1)}, {0, 'g'}, {0, 'W'}};

TEST(RealFonts, GlyphsHaveInkOnlyTheSeventeenAlphasAndExactColours) {
    MemoryFactory factory;
    // Uses the platform's mask source, so the glyphs come from the installed fonts.
    auto* pool = new CTextSurfacePool(&factory, vesperkit::text::make_platform_mask_source());
    const std::set<int> levels = alpha_levels();
    for (int font : {0, 1})
        for (int size = 8; size <= 64; size += 8)
            for (Character ch : kCharacters) {
                GlyphKey k;
                k.lead = ch.lead, k.character = ch.trail, k.size = size, k.font = font, k.weight = 400;
                k.r = 12, k.g = 34, k.b = 56;
                auto* s = static_cast<MemorySurface*>(pool->Get(k));
                ASSERT_NE(s, nullptr) << font << " " << size;
                // A double-byte character is size wide, and a single-byte one is half that.
                EXPECT_EQ(s->GetWidth(), ch.lead ? size : size / 2);
                int ink = 0;
                for (int y = 0; y < s->GetHeight(); ++y)
                    for (int x = 0; x < s->GetWidth(); ++x) {
                        const uint32_t p = s->argb(x, y);
                        ASSERT_TRUE(levels.count(int(p >> 24))) << (p >> 24);
                        ASSERT_EQ(p & 0xFFFFFF, 0x0C2238u) << "without edges every pixel has the text colour";
                        // Counts the pixels with any coverage.
                        ink += (p >> 24) != 0;
                    }
                EXPECT_GT(ink, 0) << "font " << font << " size " << size << " char " << int(ch.trail);
                s->Release();
            }
    // Released after all its glyphs.
    pool->Release();
}

TEST(RealFonts, EdgedAndBoldGlyphsStayOnTheSeventeenAlphas) {
    MemoryFactory factory;
    auto* pool = new CTextSurfacePool(&factory, vesperkit::text::make_platform_mask_source());
    const std::set<int> levels = alpha_levels();
    GlyphKey k;
    // Weight 1700 gives the bold pixel, and each side has an edge of 2.
    k.lead = int8_t(0xD7), k.character = int8_t(0xD6), k.size = 24, k.weight = 1700;
    k.edge_left = k.edge_top = k.edge_right = k.edge_bottom = 2;
    auto* s = static_cast<MemorySurface*>(pool->Get(k));
    ASSERT_NE(s, nullptr);
    // The width is 24 for the size, 1 for bold and 2 + 2 for the edges.
    EXPECT_EQ(s->GetWidth(), 24 + 1 + 4);
    for (int y = 0; y < s->GetHeight(); ++y)
        for (int x = 0; x < s->GetWidth(); ++x) ASSERT_TRUE(levels.count(int(s->argb(x, y) >> 24)));
    s->Release();
    pool->Release();
}

TEST(RealFonts, TextSpritesOfBothFacesHaveInkInsideTheImage) {
    MemoryFactory factory;
    // The sprite cache also needs the graph service, created by name.
    test_support::Held<IGraph3> graph{test_support::create_service<IGraph3>("Lattix", IID_IGraph3)};
    ASSERT_TRUE(graph);
    vesperkit::text::CTextSpriteCache cache(&factory, graph.get(), vesperkit::text::make_platform_mask_source());
    for (int type : {0, 1})
        for (int size : {8, 16, 32, 64}) {
            vesperkit::text::CharSpriteProperty look;
            look.type = type;
            look.size = size;
            auto* s = static_cast<MemorySurface*>(cache.Get(look, "\xD7\xD6"));
            ASSERT_NE(s, nullptr);
            int ink = 0;
            for (int y = 0; y < s->GetHeight(); ++y)
                for (int x = 0; x < s->GetWidth(); ++x) ink += (s->argb(x, y) >> 24) != 0;
            // More than a tenth of the square must be inked: over 6 pixels at size 8 and over 409
            // at size 64, since 4096 / 10 in integer division is 409.
            EXPECT_GT(ink, size * size / 10) << type << " " << size;
            s->Release();
        }
}

}  // namespace
