// The rows that turn a movie picture's 3-byte pixels into a sprite's 4-byte ones: the reference
// against known pixels, every fast row against the reference byte for byte, and which row a limit
// picks.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "cinevane/picture_rows.h"

namespace {

using cinevane::PicturePath;
using cinevane::PictureRow;
using cinevane::ScopedPicturePath;

TEST(PictureRows, ReferenceKeepsBlueGreenRedAndAddsAnOpaqueFourthByte) {
    const uint8_t source[] = {0x01, 0x02, 0x03, 0xFF, 0x00, 0x80, 0x00, 0x00, 0x00};
    uint8_t target[12 + 4];
    std::memset(target, 0xAA, sizeof target);
    cinevane::reference_picture_row(target, source, 3);
    const uint8_t expected[] = {0x01, 0x02, 0x03, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x00, 0x00, 0x00, 0xFF,
                                0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(0, std::memcmp(target, expected, sizeof expected));
}

struct FastRow {
    const char* name;
    PictureRow row;
    bool available;
};

std::vector<FastRow> fast_rows() {
    return {{"ssse3", cinevane::ssse3_picture_row, bool(__builtin_cpu_supports("ssse3"))},
            {"avx2", cinevane::avx2_picture_row, bool(__builtin_cpu_supports("avx2"))}};
}

// Random pixels at every width 1..67 and at source and target offsets that move the rows off any
// alignment. The source sits at the very end of its own allocation, so a row that reads past its
// last pixel trips the address sanitizer; guard bytes around the target catch a write outside it.
TEST(PictureRows, FastRowsMatchTheReferenceByteForByte) {
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> byte(0, 255);
    constexpr size_t kGuard = 32;
    int checked = 0;
    for (const FastRow& fast : fast_rows()) {
        if (!fast.available) continue;
        for (int width = 1; width <= 67; ++width) {
            for (size_t source_offset : {0, 1, 3, 7, 13}) {
                for (size_t target_offset : {0, 1, 2, 5}) {
                    SCOPED_TRACE(testing::Message() << fast.name << " width " << width << " source offset "
                                                    << source_offset << " target offset " << target_offset);
                    const size_t source_bytes = source_offset + 3 * size_t(width);
                    auto source = std::make_unique<uint8_t[]>(source_bytes);
                    for (size_t i = 0; i < source_bytes; ++i) source[i] = uint8_t(byte(random));
                    const uint8_t* pixels = source.get() + source_offset;

                    const size_t target_bytes = kGuard + target_offset + 4 * size_t(width) + kGuard;
                    std::vector<uint8_t> expected(target_bytes), actual(target_bytes);
                    for (size_t i = 0; i < target_bytes; ++i) expected[i] = actual[i] = uint8_t(byte(random));
                    cinevane::reference_picture_row(expected.data() + kGuard + target_offset, pixels, width);
                    fast.row(actual.data() + kGuard + target_offset, pixels, width);
                    ASSERT_EQ(expected, actual);
                    // The sprite reads the fourth byte as opacity: every pixel is fully opaque.
                    for (int x = 0; x < width; ++x)
                        ASSERT_EQ(0xFF, actual[kGuard + target_offset + 4 * size_t(x) + 3]);
                    ++checked;
                }
            }
        }
    }
    if (checked == 0) GTEST_SKIP() << "this processor has none of the fast rows";
}

TEST(PictureRows, LimitChoosesTheRow) {
    {
        ScopedPicturePath limit(PicturePath::kReference);
        EXPECT_EQ(cinevane::picture_row(), &cinevane::reference_picture_row);
    }
    if (__builtin_cpu_supports("ssse3")) {
        ScopedPicturePath limit(PicturePath::kSsse3);
        EXPECT_EQ(cinevane::picture_row(), &cinevane::ssse3_picture_row);
    }
    if (__builtin_cpu_supports("avx2")) {
        ScopedPicturePath limit(PicturePath::kAvx2);
        EXPECT_EQ(cinevane::picture_row(), &cinevane::avx2_picture_row);
    }
}

}  // namespace
