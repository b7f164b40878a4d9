/*
 * Draws one character, or a dash bar, into an 8-bit mask at four times the output size. Bold and
 * edge layers are grown from it by disc dilation. Then 4 × 4 blocks are averaged into the alpha of
 * a 32-bit surface filled with the colours. SpriteComposer keeps the mask, layers and work buffer
 * between calls, so prepare_mask must run before compose on the same composer. CTextSpriteRenderer
 * keeps its last font and remakes it only when the size or type changes.
 */
#include "vesperkit/text/text_sprite_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "vesperkit/text/disc_dilation.h"
#include "vesperkit/text/work_layer.h"

namespace vesperkit::text {
namespace {

// Rounds the clamped weight up to whole output pixels. For example, 1.2 gives 2, and NaN or -3
// give 0.
int weight_ceil(float weight) { return int(std::ceil(clamped_weight(weight))); }

}  // namespace

float clamped_weight(float weight) {
    if (!std::isfinite(weight) || weight < 0) return 0.0f;
    return std::min(weight, kMaxSpriteWeight);
}

// For example, a 12 × 24 body gives a 48 × 96 mask. Returns null when the mask cannot be cleared
// to that size.
uint8_t* SpriteComposer::prepare_mask(int body_w, int body_h) {
    mask_w_ = 4 * body_w;
    mask_h_ = 4 * body_h;
    if (!clear_layer(mask_, size_t(mask_w_) * size_t(mask_h_))) return nullptr;
    return mask_.data();
}

// The layer pads the mask by 4c mask pixels on each side, which is c output pixels. For example,
// 48 × 96 with c = 2 gives 64 × 112. With c = 0 the layer stays cleared. The weight is multiplied
// by 4 to match the mask's scale.
bool SpriteComposer::make_layer(std::vector<uint8_t>& layer, int c, float weight, int& layer_w, int& layer_h) {
    layer_w = mask_w_ + 8 * c;
    layer_h = mask_h_ + 8 * c;
    if (!clear_layer(layer, size_t(layer_w) * size_t(layer_h))) return false;
    if (c <= 0) return true;
    return dilate_disc({mask_.data(), mask_w_, mask_w_, mask_h_}, 4 * c, 4.0 * double(clamped_weight(weight)),
                       layer.data(), layer_w, layer_h, work_);
}

// Each alpha is a 4 × 4 block sum shifted right by 4. Sixteen bytes of 255 give 4080 >> 4 = 255.
// Only the fourth byte and the alpha plane are written, so the colour bytes keep their fill.
void SpriteComposer::block_means(const uint8_t* layer, int layer_w, ISurface* out, int x0, int y0, int w, int h) {
    for (int y = 0; y < h; ++y) {
        uint8_t* p = out->GetPixelAddress(x0, y0 + y);
        uint8_t* a = out->GetAlphaAddress(x0, y0 + y);
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int by = 0; by < 4; ++by) {
                const uint8_t* row = layer + size_t(4 * y + by) * size_t(layer_w) + size_t(4 * x);
                sum += row[0] + row[1] + row[2] + row[3];
            }
            p[4 * x + 3] = uint8_t(sum >> 4);
            if (a) a[x] = uint8_t(sum >> 4);
        }
    }
}

ISurface* SpriteComposer::compose(const CharSpriteProperty& look, int out_w, int out_h) {
    const int b = weight_ceil(look.bold_weight), e = weight_ceil(look.edge_weight);
    int bold_w = 0, bold_h = 0, edge_w = 0, edge_h = 0;
    if (!make_layer(bold_, b, look.bold_weight, bold_w, bold_h)) return nullptr;
    if (!make_layer(edge_, e, look.edge_weight, edge_w, edge_h)) return nullptr;
    if (!factory_) return nullptr;
    ISurface* out = factory_->CreateWithAlpha(out_w, out_h, 32);
    if (!out) return nullptr;
    if (!graph_ || !out->GetPixelAddress(0, 0) || out->GetBitsPerPixel() != 32) {
        out->Release();
        return nullptr;
    }
    // Without bold the body's alpha is the mask's own block mean.
    const uint8_t* body = b > 0 ? bold_.data() : mask_.data();
    const int body_layer_w = b > 0 ? bold_w : mask_w_;
    const int body_w = body_layer_w / 4, body_h = (b > 0 ? bold_h : mask_h_) / 4;

    // With no edge, or an edge no wider than the bold, the edge would not show, so only the body
    // is drawn in the text colour.
    if (e < 1 || e <= b) {
        graph_->FillRect(out, 0, 0, out_w, out_h, look.color.r, look.color.g, look.color.b);
        // The width and height are clipped to both the surface and the body layer.
        block_means(body, body_layer_w, out, 0, 0, std::min(out_w, body_w), std::min(out_h, body_h));
        return out;
    }
    // The edge colour everywhere, the text colour blended over it through the body's alpha.
    graph_->FillRect(out, 0, 0, out_w, out_h, look.edge_color.r, look.edge_color.g, look.edge_color.b);
    ISurface* text = factory_->CreateWithAlpha(body_w, body_h, 32);
    if (!text || !text->GetPixelAddress(0, 0) || !text->GetAlphaAddress(0, 0)) {
        if (text) text->Release();
        out->Release();
        return nullptr;
    }
    graph_->FillRect(text, 0, 0, body_w, body_h, look.color.r, look.color.g, look.color.b);
    block_means(body, body_layer_w, text, 0, 0, body_w, body_h);
    // The body sits at (e − b, e − b), centred in the wider edge layer. For example, b 1 and e 3
    // offset it by 2 pixels.
    graph_->BlendAlphaMap(out, e - b, e - b, text, 0, 0, body_w, body_h);
    text->Release();
    // The edge layer's coverage then overwrites out's alpha, so the outline's shape comes from the
    // edge.
    block_means(edge_.data(), edge_w, out, 0, 0, std::min(out_w, edge_w / 4), std::min(out_h, edge_h / 4));
    return out;
}

ISurface* CTextSpriteRenderer::Render(const CharSpriteProperty& look, const std::string& text) {
    if (text.empty() || look.size < 1 || look.size > kMaxSpriteSize || !source_) return nullptr;
    const int size = look.size;
    // A first byte of 0x81 or above is taken as double-byte and gets the full size. Otherwise the
    // width is half the size rounded up, so size 25 gives 13.
    const int width = static_cast<unsigned char>(text[0]) >= 0x81 ? size : ((size + 1) & ~1) / 2;
    const int height = size;
    const int b = weight_ceil(look.bold_weight), e = weight_ceil(look.edge_weight), m = std::max(b, e);

    uint8_t* mask = composer_.prepare_mask(width, height);
    if (!mask) return nullptr;
    // A failed rebuild leaves has_font_ false, so the next call tries to make the font again.
    if (!has_font_ || font_height_ != 4 * size || font_type_ != look.type) {
        platform::text::LogicalFont logical;
        logical.height = -4 * size;
        logical.weight = 0;
        logical.charset = platform::text::kGb2312Charset;
        logical.face = face_of_font(look.type);
        has_font_ = source_->create_font(logical);
        if (!has_font_) return nullptr;
        font_type_ = look.type;
        font_height_ = 4 * size;
    }
    // The whole text goes out; the mask is one character wide, so only the first one shows.
    source_->text_out(text.data(), text.size(),
                      {mask, composer_.mask_width(), composer_.mask_width(), composer_.mask_height(), 1});
    // A margin of m is added on each side so bold and edge growth fit. For example, single-byte
    // size 24 with b 1 and e 2 gives 16 × 28.
    return composer_.compose(look, width + 2 * m, height + 2 * m);
}

ISurface* CDashSpriteRenderer::Render(const CharSpriteProperty& look, int width, int height) {
    if (width < 1 || height < 1 || width > kMaxDashSide || height > kMaxDashSide) return nullptr;
    const int b = weight_ceil(look.bold_weight), e = weight_ceil(look.edge_weight), m = std::max(b, e);
    // The margins come out of the given size, so the finished bar fills exactly width × height.
    const int inner_w = width - 2 * m, inner_h = height - 2 * m;
    if (inner_w < 1 || inner_h < 1) return nullptr;
    uint8_t* mask = composer_.prepare_mask(inner_w, inner_h);
    if (!mask) return nullptr;
    const int mask_w = composer_.mask_width(), big_h = composer_.mask_height();
    // The bar is a twelfth of the mask height thick, at least one row, and centred. For example,
    // inner height 24 gives a mask height of 96, a thickness of 8 and a top row of 44.
    const int t = std::max(1, big_h / 12);
    const int top = (big_h - t) / 2;
    std::memset(mask + size_t(top) * size_t(mask_w), 255, size_t(t) * size_t(mask_w));
    return composer_.compose(look, width, height);
}

}  // namespace vesperkit::text
