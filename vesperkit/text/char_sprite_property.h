#pragma once
// CharSpriteProperty: the look of text sprites, one set for the whole engine.
#include <bit>
#include <cstdint>
#include <tuple>

namespace vesperkit::text {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct CharSpriteProperty {
    int32_t type = 0;  // 1: the serif face, anything else sans
    int32_t size = 16;  // pixels
    Rgba color{255, 255, 255, 255};
    float bold_weight = 0.0f;  // pixels; kept as set (save data reads it back), clamped when rendering
    float edge_weight = 0.0f;
    Rgba edge_color{0, 0, 0, 255};

    // Weights compare by their bits, so that every value, NaN included, has one place in the order.
    auto tie() const {
        return std::make_tuple(type, size, color.r, color.g, color.b, color.a, std::bit_cast<uint32_t>(bold_weight),
                               std::bit_cast<uint32_t>(edge_weight), edge_color.r, edge_color.g, edge_color.b,
                               edge_color.a);
    }
    friend bool operator<(const CharSpriteProperty& a, const CharSpriteProperty& b) { return a.tie() < b.tie(); }
    friend bool operator==(const CharSpriteProperty& a, const CharSpriteProperty& b) { return a.tie() == b.tie(); }
};

}  // namespace vesperkit::text
