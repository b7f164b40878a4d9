// The movie's volume: the groups and the inner volume combined, and the percentage as a gain.
#include <gtest/gtest.h>

#include <climits>

#include "cinevane/volume.h"

namespace {

using cinevane::VolumeInputs;

TEST(MovieVolume, CombinesGroupsAndInnerVolumeTruncating) {
    struct Case {
        VolumeInputs in;
        int64_t volume;
    };
    const Case cases[] = {
        {{100, false, 100, false, 100}, 100},
        {{100, false, 80, false, 50}, 40},
        {{33, false, 33, false, 100}, 10},  // 1089 / 100 = 10
        {{50, false, 99, false, 99}, 48},   // 4950 / 100 = 49, × 99 / 100 = 48
        {{100, true, 100, false, 100}, 0},
        {{100, false, 100, true, 100}, 0},
        // A huge inner volume would wrap a 32-bit product into a negative (silent) volume.
        {{100, false, 100, false, INT_MAX}, int64_t{INT_MAX}},
        {{-5, false, 100, false, 100}, -5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cinevane::effective_volume(c.in), c.volume)
            << c.in.master << " " << c.in.music << " " << c.in.inner;
}

TEST(MovieVolume, AttenuationInHundredthsOfADecibel) {
    struct Case {
        int64_t percent;
        int hundredths_db;
    };
    for (Case c : {Case{100, 0}, Case{50, -602}, Case{40, -795}, Case{1, -4000}, Case{0, -10000}, Case{-3, -10000},
                   Case{101, 0}, Case{int64_t{1} << 40, 0}, Case{99, -8}}) {
        EXPECT_EQ(cinevane::attenuation(c.percent), c.hundredths_db) << c.percent;
    }
}

}  // namespace
