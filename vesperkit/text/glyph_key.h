#pragma once
// The identity of a rendered glyph: the character and every value it is drawn with.
#include <cstdint>
#include <tuple>

namespace vesperkit::text {

struct GlyphKey {
    int8_t lead = 0;  // 0 for a single-byte character
    int8_t character = 0;
    int32_t size = 0;    // character height in pixels
    int32_t font = 0;    // 1 serif, 0 sans
    int32_t weight = 0;  // above 1000: half-pixel bold, GDI weight = weight mod 1000
    uint8_t underline = 0;
    uint8_t strike_out = 0;
    int32_t r = 0, g = 0, b = 0;
    int32_t edge_r = 0, edge_g = 0, edge_b = 0;
    int32_t edge_left = 0, edge_top = 0, edge_right = 0, edge_bottom = 0;  // whole pixels

    auto tie() const {
        return std::tie(lead, character, size, font, weight, underline, strike_out, r, g, b, edge_r, edge_g, edge_b,
                        edge_left, edge_top, edge_right, edge_bottom);
    }
    friend bool operator<(const GlyphKey& a, const GlyphKey& b) { return a.tie() < b.tie(); }
    friend bool operator==(const GlyphKey& a, const GlyphKey& b) { return a.tie() == b.tie(); }

    bool fake_bold() const { return weight > 1000; }
    bool has_edge() const { return edge_left > 0 || edge_top > 0 || edge_right > 0 || edge_bottom > 0; }
    // The glyph image's size: the body (a half-width body for a single-byte character), the bold's
    // extra pixel and the edges.
    int64_t width() const {
        return int64_t(lead ? size : size / 2) + (fake_bold() ? 1 : 0) + int64_t(edge_left) + edge_right;
    }
    int64_t height() const { return int64_t(size) + (fake_bold() ? 1 : 0) + int64_t(edge_top) + edge_bottom; }
};

// Largest size and edge width the pool renders: the work layers are four times the glyph, so these
// keep them near 4096 × 4096 bytes.
constexpr int kMaxGlyphSize = 512;
constexpr int kMaxEdgeWidth = 255;

}  // namespace vesperkit::text
