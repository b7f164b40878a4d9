#include "vesperkit/text/glyph_renderer.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "vesperkit/text/work_layer.h"

namespace vesperkit::text {

bool CGlyphRenderer::select_font(const GlyphKey& key) {
    const bool underline = key.underline != 0, strike_out = key.strike_out != 0;
    if (key.size != size_ || key.font != font_ || key.weight != weight_ || underline != underline_ ||
        strike_out != strike_out_)
        font_dirty_ = true;
    size_ = key.size, font_ = key.font, weight_ = key.weight, underline_ = underline, strike_out_ = strike_out;
    if (!font_dirty_) return true;
    platform::text::LogicalFont logical;
    logical.height = -4 * key.size;  // a character height, at the supersampled scale
    logical.weight = key.weight % 1000;
    logical.underline = underline;
    logical.strike_out = strike_out;
    logical.charset = platform::text::kGb2312Charset;
    logical.face = face_of_font(key.font);
    if (!source_ || !source_->create_font(logical)) return false;
    font_dirty_ = false;
    return true;
}

namespace {

// d[i] |= s[i], sixteen bytes at a time.
void or_bytes(uint8_t* d, const uint8_t* s, int64_t n) {
    using Bytes16 = uint8_t __attribute__((vector_size(16)));
    int64_t i = 0;
    for (; i + 16 <= n; i += 16) {
        Bytes16 a, b;
        std::memcpy(&a, d + i, 16);
        std::memcpy(&b, s + i, 16);
        a |= b;
        std::memcpy(d + i, &a, 16);
    }
    for (; i < n; ++i) d[i] |= s[i];
}

// How many of the four bytes are ink, for bytes that are 0 or 0xFF (one bit each counted).
inline int ink_of_four(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return int(((v & 0x01010101u) * 0x01010101u) >> 24);
}

// dst[x] |= OR of src[x - 4i], i < count, over a row of width bytes (src has s bytes, placed at 0).
// Few offsets: the shifted rows OR-ed one after another, which the compiler vectorises. Many: the
// nearest ink in each residue class mod 4, one visit per byte whatever the count.
void dilate_row(const uint8_t* src, int64_t s, uint8_t* dst, int64_t width, int count) {
    constexpr int kDirectLimit = 12;
    if (count <= kDirectLimit) {
        for (int i = 0; i < count; ++i) {
            const int64_t x = 4 * int64_t(i);
            or_bytes(dst + x, src, std::min<int64_t>(s, width - x));
        }
        return;
    }
    const int64_t reach = 4 * int64_t(count - 1);
    int64_t last[4] = {INT64_MIN / 2, INT64_MIN / 2, INT64_MIN / 2, INT64_MIN / 2};
    for (int64_t x = 0; x < width; ++x) {
        if (x < s && src[x]) last[x & 3] = x;
        if (x - last[x & 3] <= reach) dst[x] = 0xFF;
    }
}

}  // namespace

void CGlyphRenderer::stamp(std::vector<uint8_t>& layer, int64_t layer_w, int64_t layer_h, int s, int64_t x,
                           int64_t y) {
    const int64_t w = std::min<int64_t>(s, layer_w - x), h = std::min<int64_t>(ink_end_, layer_h - y);
    for (int64_t my = ink_top_; my < h; ++my) {
        or_bytes(layer.data() + (y + my) * layer_w + x, mask_.data() + my * s, w);
    }
}

void CGlyphRenderer::stamp_offsets(std::vector<uint8_t>& layer, int64_t layer_w, int64_t layer_h, int s, int x_count,
                                   int y_count) {
    // Stamping the mask at every (4i, 4j) is a dilation along rows, then along columns; the cost
    // grows with the sum of the two counts, not their product.
    // Rows without ink stay blank; only the rows from ink_top_ to ink_end_ are dilated and read.
    for (int64_t my = ink_top_; my < ink_end_; ++my) {
        uint8_t* row = rows_.data() + my * layer_w;
        std::memset(row, 0, size_t(layer_w));
        dilate_row(mask_.data() + my * s, s, row, layer_w, x_count);
    }
    // Columns: each dilated row OR-ed into the rows 4j below it, or, for many offsets, the nearest
    // covered row per column and residue.
    constexpr int kDirectLimit = 12;
    if (y_count <= kDirectLimit) {
        for (int j = 0; j < y_count; ++j)
            for (int64_t my = ink_top_; my < ink_end_; ++my) {
                const int64_t y = 4 * int64_t(j) + my;
                if (y >= layer_h) break;
                or_bytes(layer.data() + y * layer_w, rows_.data() + my * layer_w, layer_w);
            }
        return;
    }
    const int64_t y_reach = 4 * int64_t(y_count - 1);
    std::vector<int64_t>& last = last_rows_;
    std::fill(last.begin(), last.begin() + 4 * layer_w, INT64_MIN / 2);
    for (int64_t y = 0; y < layer_h; ++y) {
        int64_t* l = last.data() + (y & 3) * layer_w;
        if (y >= ink_top_ && y < ink_end_) {
            const uint8_t* row = rows_.data() + y * layer_w;
            for (int64_t x = 0; x < layer_w; ++x)
                if (row[x]) l[x] = y;
        }
        uint8_t* d = layer.data() + y * layer_w;
        for (int64_t x = 0; x < layer_w; ++x)
            if (y - l[x] <= y_reach) d[x] = 0xFF;
    }
}

bool CGlyphRenderer::Render(const GlyphKey& in, ISurface* out) {
    GlyphKey key = in;
    key.edge_left = std::max(key.edge_left, 0);
    key.edge_top = std::max(key.edge_top, 0);
    key.edge_right = std::max(key.edge_right, 0);
    key.edge_bottom = std::max(key.edge_bottom, 0);
    if (!out || key.size < 1 || key.size > kMaxGlyphSize) return false;
    if (out->GetBitsPerPixel() != 32 || !out->GetPixelAddress(0, 0)) return false;
    if (!select_font(key)) return false;

    const int s = 4 * key.size;
    const int extra = key.fake_bold() ? 1 : 0;
    const int64_t w4 = 4 * (int64_t(key.size) + extra + key.edge_left + key.edge_right);
    const int64_t h4 = 4 * (int64_t(key.size) + extra + key.edge_top + key.edge_bottom);
    if (!clear_layer(mask_, size_t(s) * s) || !clear_layer(coverage_, size_t(w4 * h4))) return false;
    try {
        // Cleared row by row where it is used.
        if (rows_.size() < size_t(s) * size_t(w4)) rows_.resize(size_t(s) * size_t(w4));
        if (last_rows_.size() < size_t(4 * w4)) last_rows_.resize(size_t(4 * w4));
    } catch (...) {
        return false;
    }

    // The character: lead and character byte for a double-byte one, the character byte alone else.
    const char bytes[2] = {key.lead ? char(key.lead) : char(key.character), char(key.character)};
    source_->text_out(bytes, key.lead ? 2 : 1, {mask_.data(), s, s, s, 1});
    // Any non-zero byte is ink; as 0xFF the stamps become plain ORs. The rows above and below the
    // ink add nothing to any stamp.
    ink_top_ = s, ink_end_ = 0;
    for (int64_t my = 0; my < s; ++my) {
        uint8_t any = 0;
        for (uint8_t& m : std::span(mask_.data() + my * s, size_t(s))) {
            m = m ? 0xFF : 0;
            any |= m;
        }
        if (any) ink_top_ = std::min<int64_t>(ink_top_, my), ink_end_ = my + 1;
    }

    // Coverage: the body and every outline offset.
    const int el = key.edge_left, et = key.edge_top, er = key.edge_right, eb = key.edge_bottom;
    stamp_offsets(coverage_, w4, h4, s, el + er + 1, et + eb + 1);
    if (key.fake_bold()) {
        if (er <= 0 && eb <= 0) stamp(coverage_, w4, h4, s, 4 * int64_t(el) + 2, 4 * int64_t(et) + 2);
        stamp(coverage_, w4, h4, s, 4 * (int64_t(el) + er) + 2, 4 * int64_t(et) + 2);
        stamp(coverage_, w4, h4, s, 4 * int64_t(el) + 2, 4 * (int64_t(et) + eb) + 2);
    }
    // Colour: the text colour over the edge colour where the body lies; the text colour alone
    // without edges.
    const bool edged = key.has_edge();
    if (edged) {
        if (!clear_layer(body_, size_t(w4 * h4))) return false;
        stamp(body_, w4, h4, s, 4 * int64_t(el), 4 * int64_t(et));
        if (key.fake_bold()) stamp(body_, w4, h4, s, 4 * int64_t(el) + 2, 4 * int64_t(et) + 2);
    }

    // 4 × 4 block means. Each colour channel is the sum of sixteen bytes, each the text or the
    // edge colour, shifted right by 4; alpha is the coverage's mean the same way. Coverage and
    // body bytes are 0 or 0xFF, so a block's sums follow from how many of its bytes are set.
    const int width = int(std::min<int64_t>(out->GetWidth(), w4 / 4));
    const int height = int(std::min<int64_t>(out->GetHeight(), h4 / 4));
    const uint8_t text[3] = {uint8_t(key.b), uint8_t(key.g), uint8_t(key.r)};
    const uint8_t edge[3] = {uint8_t(key.edge_b), uint8_t(key.edge_g), uint8_t(key.edge_r)};
    const bool alpha_map = out->GetAlphaAddress(0, 0) != nullptr;
    const auto pitch = size_t(w4);
    auto block_ink = [pitch](const uint8_t* p) {
        return ink_of_four(p) + ink_of_four(p + pitch) + ink_of_four(p + 2 * pitch) + ink_of_four(p + 3 * pitch);
    };
    for (int y = 0; y < height; ++y) {
        const uint8_t* c = coverage_.data() + size_t(4 * y) * pitch;
        const uint8_t* b = edged ? body_.data() + size_t(4 * y) * pitch : nullptr;
        uint8_t* p = out->GetPixelAddress(0, y);
        uint8_t* a = alpha_map ? out->GetAlphaAddress(0, y) : nullptr;
        for (int x = 0; x < width; ++x, p += 4) {
            const size_t i = size_t(4 * x);
            const int covered = block_ink(c + i);
            const int body = edged ? block_ink(b + i) : 16;
            for (int ch = 0; ch < 3; ++ch) p[ch] = uint8_t((body * text[ch] + (16 - body) * edge[ch]) >> 4);
            p[3] = uint8_t(covered * 255 >> 4);
            if (a) a[x] = p[3];
        }
    }
    return true;
}

}  // namespace vesperkit::text
