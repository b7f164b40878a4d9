#include "vesperkit/text/glyph_renderer.h"

#include <algorithm>
#include <cstring>

namespace vesperkit::text {
namespace {

// Grows a work layer to at least count bytes and clears the first count.
bool clear_layer(std::vector<uint8_t>& layer, size_t count) {
    try {
        if (layer.size() < count) layer.resize(count);
    } catch (...) {
        return false;
    }
    std::memset(layer.data(), 0, count);
    return true;
}

}  // namespace

bool CGlyphRenderer::select_font(const GlyphKey& key) {
    const bool underline = key.underline != 0, strike_out = key.strike_out != 0;
    if (key.size != size_ || key.font != font_ || key.weight != weight_ || underline != underline_ ||
        strike_out != strike_out_)
        font_dirty_ = true;
    size_ = key.size, font_ = key.font, weight_ = key.weight, underline_ = underline, strike_out_ = strike_out;
    if (!font_dirty_) return true;
    platform::text::FontSpec spec;
    spec.height = -4 * key.size;  // a character height, at the supersampled scale
    spec.weight = key.weight % 1000;
    spec.underline = underline;
    spec.strike_out = strike_out;
    spec.charset = platform::text::kGb2312Charset;
    spec.face = face_of_font(key.font);
    if (!source_ || !source_->create_font(spec)) return false;
    font_dirty_ = false;
    return true;
}

void CGlyphRenderer::stamp(std::vector<uint8_t>& layer, int64_t layer_w, int64_t layer_h, int s, int64_t x,
                           int64_t y) {
    const int64_t w = std::min<int64_t>(s, layer_w - x), h = std::min<int64_t>(s, layer_h - y);
    for (int64_t my = 0; my < h; ++my) {
        const uint8_t* m = mask_.data() + my * s;
        uint8_t* d = layer.data() + (y + my) * layer_w + x;
        for (int64_t mx = 0; mx < w; ++mx) d[mx] |= m[mx] ? 0xFF : 0;
    }
}

void CGlyphRenderer::stamp_offsets(std::vector<uint8_t>& layer, int64_t layer_w, int64_t layer_h, int s, int x0,
                                   int x_count, int y0, int y_count) {
    // Stamping the mask at every (x0 + 4i, y0 + 4j) is a dilation along rows, then along columns,
    // each by a run of offsets 4 apart. A pixel is covered when the nearest ink at or before it, in
    // its own residue class mod 4, lies within the run; tracking that nearest ink makes each pass
    // one visit per pixel, whatever the edge widths.
    const int64_t x_reach = 4 * int64_t(x_count - 1), y_reach = 4 * int64_t(y_count - 1);
    for (int64_t my = 0; my < s; ++my) {
        const uint8_t* m = mask_.data() + my * s;
        uint8_t* row = rows_.data() + my * layer_w;
        int64_t last[4] = {INT64_MIN / 2, INT64_MIN / 2, INT64_MIN / 2, INT64_MIN / 2};
        for (int64_t x = 0; x < layer_w; ++x) {
            const int64_t mx = x - x0;
            if (mx >= 0 && mx < s && m[mx]) last[x & 3] = x;
            row[x] = x - last[x & 3] <= x_reach ? 0xFF : 0;
        }
    }
    std::vector<int64_t>& last = last_rows_;
    std::fill(last.begin(), last.begin() + 4 * layer_w, INT64_MIN / 2);
    for (int64_t y = 0; y < layer_h; ++y) {
        int64_t* l = last.data() + (y & 3) * layer_w;
        const int64_t my = y - y0;
        if (my >= 0 && my < s) {
            const uint8_t* row = rows_.data() + my * layer_w;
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
    if (!clear_layer(mask_, size_t(s) * s) || !clear_layer(coverage_, size_t(w4 * h4)) ||
        !clear_layer(rows_, size_t(s) * size_t(w4)))
        return false;
    try {
        if (last_rows_.size() < size_t(4 * w4)) last_rows_.resize(size_t(4 * w4));
    } catch (...) {
        return false;
    }

    // The character: lead and character byte for a double-byte one, the character byte alone else.
    const char bytes[2] = {key.lead ? char(key.lead) : char(key.character), char(key.character)};
    source_->text_out(bytes, key.lead ? 2 : 1, {mask_.data(), s, s, s, 1});

    // Coverage: the body and every outline offset.
    const int el = key.edge_left, et = key.edge_top, er = key.edge_right, eb = key.edge_bottom;
    stamp_offsets(coverage_, w4, h4, s, 0, el + er + 1, 0, et + eb + 1);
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
    // edge colour, shifted right by 4; alpha is the coverage's mean the same way.
    const int width = std::min<int64_t>(out->GetWidth(), w4 / 4), height = std::min<int64_t>(out->GetHeight(), h4 / 4);
    const uint8_t text[3] = {uint8_t(key.b), uint8_t(key.g), uint8_t(key.r)};
    const uint8_t edge[3] = {uint8_t(key.edge_b), uint8_t(key.edge_g), uint8_t(key.edge_r)};
    const bool alpha_map = out->GetAlphaAddress(0, 0) != nullptr;
    for (int y = 0; y < height; ++y) {
        uint8_t* p = out->GetPixelAddress(0, y);
        uint8_t* a = alpha_map ? out->GetAlphaAddress(0, y) : nullptr;
        for (int x = 0; x < width; ++x, p += 4) {
            int covered = 0, body = 0;
            for (int by = 0; by < 4; ++by) {
                const size_t row = size_t(4 * y + by) * size_t(w4) + size_t(4 * x);
                for (int bx = 0; bx < 4; ++bx) {
                    covered += coverage_[row + bx];
                    if (edged) body += body_[row + bx] != 0;
                }
            }
            for (int c = 0; c < 3; ++c)
                p[c] = edged ? uint8_t((body * text[c] + (16 - body) * edge[c]) >> 4) : text[c];
            p[3] = uint8_t(covered >> 4);
            if (a) a[x] = p[3];
        }
    }
    return true;
}

}  // namespace vesperkit::text
