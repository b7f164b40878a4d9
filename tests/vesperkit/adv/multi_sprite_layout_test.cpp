// Where a multi-sprite's pieces go: the nine origin modes, the characters of a text and their
// layout in the look's cell.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "vesperkit/adv/multi_sprite_layout.h"

namespace {

using vesperkit::adv::layout_text;
using vesperkit::adv::Offset;
using vesperkit::adv::origin_offset;
using vesperkit::adv::split_characters;
using vesperkit::adv::text_cell;
using vesperkit::text::CharSpriteProperty;

TEST(MultiSpriteLayout, OriginModesAnchorTheNinePoints) {
    // A 31 × 21 piece: halves round toward zero.
    const Offset expected[] = {{0, 0}, {-15, 0}, {-31, 0}, {0, -10}, {-15, -10}, {-31, -10},
                               {0, -21}, {-15, -21}, {-31, -21}};
    for (int mode = 1; mode <= 9; ++mode) EXPECT_EQ(origin_offset(mode, 31, 21), expected[mode - 1]) << mode;
    for (int mode : {0, 10, -1, std::numeric_limits<int>::min()}) EXPECT_EQ(origin_offset(mode, 31, 21), Offset{}) << mode;
}

TEST(MultiSpriteLayout, TwoByteCharactersStartAt0x81) {
    const std::vector<std::string> expected = {"a", "\x82\xa0", "b", "\x80", "\x81"};
    // 0x80 is one byte; a lead byte that ends the text is a character of its own.
    EXPECT_EQ(split_characters("a\x82\xa0" "b\x80\x81"), expected);
    EXPECT_TRUE(split_characters("").empty());
}

CharSpriteProperty look(int size, float bold, float edge) {
    CharSpriteProperty l;
    l.size = size, l.bold_weight = bold, l.edge_weight = edge;
    return l;
}

TEST(MultiSpriteLayout, CellIsTheEvenSizeWithTwiceTheLargerWeight) {
    EXPECT_EQ(text_cell(look(16, 0, 0)), 16);
    EXPECT_EQ(text_cell(look(17, 0, 1.5f)), 22);
    EXPECT_EQ(text_cell(look(16, 2.2f, 1.0f)), 22);
    // Weights are taken as the renderer draws them: NaN and negative as 0, beyond 64 as 64.
    EXPECT_EQ(text_cell(look(16, std::numeric_limits<float>::quiet_NaN(), -3.0f)), 16);
    EXPECT_EQ(text_cell(look(16, 1e30f, 0)), 16 + 128);
    EXPECT_EQ(text_cell(look(std::numeric_limits<int>::max(), 0, 0)), int64_t(1) << 31);
}

TEST(MultiSpriteLayout, TextLayout) {
    struct Case {
        const char* text;
        CharSpriteProperty look;
        int char_space, mode;
        int64_t width;
        std::vector<int64_t> xs;
        int64_t y;
    };
    const Case cases[] = {
        {"AB", look(16, 0, 0), 2, 5, 18, {100 - 9, 100 + 1}, 50 - 8},
        {"AB", look(17, 0, 1.5f), 2, 5, 24, {100 - 12, 100 + 1}, 50 - 11},
        {"\x82\xa0" "A", look(16, 0, 0), 0, 1, 24, {100, 116}, 50},  // a two-byte character is a whole cell
        {"AB", look(16, 0, 0), -3, 9, 13, {87, 92}, 34},               // negative space draws them together
        {"", look(16, 0, 0), 2, 5, 0, {}, 42},
    };
    for (const Case& c : cases) {
        const auto layout = layout_text(split_characters(c.text), c.look, c.char_space, 100, 50, c.mode);
        EXPECT_EQ(layout.width, c.width) << c.text;
        EXPECT_EQ(layout.xs, c.xs) << c.text;
        EXPECT_EQ(layout.y, c.y) << c.text;
    }
}

}  // namespace
