// The surfaces the reference host's factory makes: sizes whose bytes cannot be addressed are
// refused before anything is allocated, however large the product of their sides.
#include <gtest/gtest.h>

#include <climits>

#include "host/surface.h"

namespace {

TEST(HostSurface, SizesBeyondTheByteLimitAreRefused) {
    struct Case {
        int width, height, bpp;
    };
    // Each side alone fits; the pitch times the height passes 64 bits in the first rows.
    const Case refused[] = {
        {INT_MAX, INT_MAX, 32}, {INT_MAX, INT_MAX, 8}, {INT_MAX, 1, 32}, {1, INT_MAX, 32},
        {65536, 65536, 8},      {0, 10, 32},           {10, -1, 32},     {10, 10, 12},
    };
    for (const Case& c : refused) {
        host::Surface* s = host::Surface::create(c.width, c.height, c.bpp, true);
        EXPECT_EQ(s, nullptr) << c.width << " x " << c.height << " at " << c.bpp;
        if (s) s->Release();
    }
}

TEST(HostSurface, ASmallSurfaceIsMadeWithItsPitches) {
    host::Surface* s = host::Surface::create(3, 2, 24, true);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetPitch(), 12);  // 9 bytes rounded up to 4
    EXPECT_EQ(s->GetAlphaPitch(), 4);
    EXPECT_NE(s->GetPixelAddress(2, 1), nullptr);
    EXPECT_EQ(s->GetPixelAddress(3, 1), nullptr);
    s->Release();
}

}  // namespace
