// Blocks on either side of the large-page size: every byte is writable and keeps its value, and
// each block goes back the way it came (the sanitizer build reports a mismatched free).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/large_blocks.h"

namespace {

TEST(LargeBlocks, ContainersOnBothSidesOfTheLargePageHoldTheirValues) {
    for (const size_t count : {size_t{0}, size_t{1}, (size_t{1} << 20) - 1, size_t{1} << 20, (size_t{3} << 20) + 7}) {
        SCOPED_TRACE(count);
        std::vector<uint16_t, platform::LargeBlockAllocator<uint16_t>> words;
        for (size_t i = 0; i < count; ++i) words.push_back(static_cast<uint16_t>(i * 7));
        bool kept = true;
        for (size_t i = 0; i < count; ++i) kept = kept && words[i] == static_cast<uint16_t>(i * 7);
        EXPECT_TRUE(kept);
        words.shrink_to_fit();
    }
}

TEST(LargeBlocks, ImpossibleCountsThrowInsteadOfWrapping) {
    platform::LargeBlockAllocator<uint32_t> allocator;
    EXPECT_THROW(static_cast<void>(allocator.allocate(SIZE_MAX / 2)), std::bad_array_new_length);
}

}  // namespace
