#pragma once
// CGlyphRenderer: one character drawn at four times its size into a mask, given its colour and an
// outline made by stamping the mask at whole-pixel offsets, and averaged down 4 × 4 into a glyph
// surface. The work layers only grow and serve every glyph.
#include <cstdint>
#include <memory>
#include <vector>

#include "interfaces/surface.h"
#include "vesperkit/text/glyph_key.h"
#include "vesperkit/text/mask_source.h"

namespace vesperkit::text {

class CGlyphRenderer {
public:
    explicit CGlyphRenderer(std::unique_ptr<MaskSource> source) : source_(std::move(source)) {}

    // Renders the key's character into out, which must be key.width() × key.height(), 32 bits,
    // and is written with straight colour and the coverage as alpha (alpha map and fourth byte).
    // False when the font cannot be made (it is tried again next time) or memory runs out; out is
    // then left as it was. Edge widths below 0 count as 0.
    bool Render(const GlyphKey& key, ISurface* out);

private:
    bool select_font(const GlyphKey& key);
    // The mask OR-ed into layer at every (4i, 4j), i < x_count, j < y_count.
    void stamp_offsets(std::vector<uint8_t>& layer, int64_t layer_w, int64_t layer_h, int s, int x_count,
                       int y_count);
    // The mask OR-ed into layer once at (x, y).
    void stamp(std::vector<uint8_t>& layer, int64_t layer_w, int64_t layer_h, int s, int64_t x, int64_t y);

    std::unique_ptr<MaskSource> source_;
    // The font last made; dirty until the first success and after a failure.
    bool font_dirty_ = true;
    int size_ = 16, font_ = 0, weight_ = 400;
    bool underline_ = false, strike_out_ = false;

    std::vector<uint8_t> mask_;      // S × S, S = 4 × size
    std::vector<uint8_t> rows_;      // S × W4: the mask dilated along its rows
    std::vector<int64_t> last_rows_;  // 4 × W4: the latest covered row per column and residue
    std::vector<uint8_t> coverage_;  // W4 × H4: 0 or 255
    std::vector<uint8_t> body_;      // W4 × H4: where the text colour lies over the edge colour
    // The mask's rows that hold ink, [ink_top_, ink_end_); empty when ink_top_ >= ink_end_.
    int64_t ink_top_ = 0, ink_end_ = 0;
};

}  // namespace vesperkit::text
