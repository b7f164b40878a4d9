#pragma once
// Where a multi-sprite's pieces go: the anchor of its origin mode and the layout of its text.
#include <cstdint>
#include <string>
#include <vector>

#include "vesperkit/text/char_sprite_property.h"

namespace vesperkit::adv {

struct Offset {
    int64_t dx = 0, dy = 0;
    bool operator==(const Offset&) const = default;
};

// The shift of a width × height piece drawn at its position in origin mode 1..9 (left, centre,
// right across; top, middle, bottom down; halves rounded toward zero). Other modes do not shift.
Offset origin_offset(int32_t mode, int64_t width, int64_t height);

// The characters of a text: a byte of 0x81 or above starts a two-byte character; a lead byte that
// ends the text is a character of its own.
std::vector<std::string> split_characters(const std::string& text);

// The cell of a look: the size rounded up to even, plus twice the larger of the bold and edge
// weights, each rounded up to whole pixels as the renderer draws them.
int64_t text_cell(const text::CharSpriteProperty& look);

// Positions of the characters of a text laid out from (x, y) in the origin mode: a two-byte
// character is a cell wide, a one-byte character half of one, char_space between neighbours.
struct TextLayout {
    int64_t width = 0, height = 0;
    std::vector<int64_t> xs;  // one per character
    int64_t y = 0;
};
TextLayout layout_text(const std::vector<std::string>& characters, const text::CharSpriteProperty& look,
                       int32_t char_space, int32_t x, int32_t y, int32_t origin_mode);

}  // namespace vesperkit::adv
