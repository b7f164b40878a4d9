/*
 * Geometry for multi-sprite text: characters are split by lead byte, each gets a half or whole
 * cell, and they are placed left to right and shifted by the origin mode's anchor.
 */
#include "vesperkit/adv/multi_sprite_layout.h"

#include <algorithm>
#include <cmath>

#include "vesperkit/text/text_sprite_renderer.h"

namespace vesperkit::adv {

Offset origin_offset(int32_t mode, int64_t width, int64_t height) {
    if (mode < 1 || mode > 9) return {};
    // Mode 5 on a 7 × 4 piece gives column 1 and row 1, so the offset is (-3, -2).
    const int column = (mode - 1) % 3, row = (mode - 1) / 3;
    return {column == 0 ? 0 : column == 1 ? -(width / 2) : -width, row == 0 ? 0 : row == 1 ? -(height / 2) : -height};
}

std::vector<std::string> split_characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const size_t length = static_cast<unsigned char>(text[i]) >= 0x81 && i + 1 < text.size() ? 2 : 1;
        out.push_back(text.substr(i, length));
        i += length;
    }
    return out;
}

int64_t text_cell(const text::CharSpriteProperty& look) {
    // Size 15 becomes 16. If clamped_weight leaves weights 1.2 and 0.5 as they are, they round up
    // to 2 and 1, and the cell is 16 + 2 × 2 = 20.
    const int64_t size = int64_t(look.size) + (look.size & 1);
    const float weight = std::max(std::ceil(text::clamped_weight(look.bold_weight)),
                                  std::ceil(text::clamped_weight(look.edge_weight)));
    return size + 2 * int64_t(weight);
}

TextLayout layout_text(const std::vector<std::string>& characters, const text::CharSpriteProperty& look,
                       int32_t char_space, int32_t x, int32_t y, int32_t origin_mode) {
    TextLayout layout;
    const int64_t cell = text_cell(look);
    std::vector<int64_t> widths;
    // A one-byte character takes half a cell, rounded down: 10 of a 21-pixel cell.
    for (const std::string& c : characters) widths.push_back(c.size() == 2 ? cell : cell / 2);
    // Spacing goes only between characters, so the anchor sees the text's drawn width.
    for (size_t i = 0; i < widths.size(); ++i) layout.width += widths[i] + (i ? char_space : 0);
    layout.height = cell;
    const Offset offset = origin_offset(origin_mode, layout.width, layout.height);
    int64_t pen = int64_t(x) + offset.dx;
    for (size_t i = 0; i < widths.size(); ++i) {
        layout.xs.push_back(pen);
        pen += widths[i] + char_space;
    }
    layout.y = int64_t(y) + offset.dy;
    return layout;
}

}  // namespace vesperkit::adv
