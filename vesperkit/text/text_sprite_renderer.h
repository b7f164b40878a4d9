#pragma once
// The images of text sprites: one character, or a dash bar, drawn at four times the size into a
// mask, made bold and edged by dilating the mask with discs, and averaged 4 × 4 into a 32-bit
// surface with an alpha map.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "interfaces/graph.h"
#include "interfaces/surface_factory.h"
#include "vesperkit/text/char_sprite_property.h"
#include "vesperkit/text/mask_source.h"

namespace vesperkit::text {

// Bold and edge weights beyond this many pixels are drawn as this many; non-finite or negative
// ones as 0. The property keeps what the script set.
constexpr float kMaxSpriteWeight = 64.0f;
// Largest character size and dash side drawn; the work layers are sixteen times the image.
constexpr int kMaxSpriteSize = 512;
constexpr int kMaxDashSide = 4096;

float clamped_weight(float weight);

// Steps shared by the character and the dash: the layers, the surface and the composition.
class SpriteComposer {
public:
    SpriteComposer(ISurfaceFactory* factory, IGraph3* graph) : factory_(factory), graph_(graph) {}

    // The mask of the body, body_w × body_h output pixels (4× that in mask pixels), cleared.
    uint8_t* prepare_mask(int body_w, int body_h);
    int mask_width() const { return mask_w_; }
    int mask_height() const { return mask_h_; }
    const uint8_t* mask() const { return mask_.data(); }
    // Bold and edge from the mask, then the surface in the look: out_w × out_h, body at
    // (e − b, e − b). Null on any failure.
    ISurface* compose(const CharSpriteProperty& look, int out_w, int out_h);

private:
    bool make_layer(std::vector<uint8_t>& layer, int weight_ceil, float weight, int& layer_w, int& layer_h);
    // 4 × 4 block means of a layer into an alpha plane (the alpha map and the fourth byte).
    static void block_means(const uint8_t* layer, int layer_w, ISurface* out, int x0, int y0, int w, int h);

    ISurfaceFactory* factory_;
    IGraph3* graph_;
    std::vector<uint8_t> mask_, bold_, edge_;
    std::vector<int64_t> work_;
    int mask_w_ = 0, mask_h_ = 0;
};

class CTextSpriteRenderer {
public:
    CTextSpriteRenderer(ISurfaceFactory* factory, IGraph3* graph, std::unique_ptr<MaskSource> source)
        : composer_(factory, graph), source_(std::move(source)) {}
    // The first character of text in the look; null for an empty text, a size outside 1-512 or a
    // failure. One reference for the caller.
    ISurface* Render(const CharSpriteProperty& look, const std::string& text);
    const SpriteComposer& composer() const { return composer_; }

private:
    SpriteComposer composer_;
    std::unique_ptr<MaskSource> source_;
    bool has_font_ = false;
    int font_type_ = -1, font_height_ = 0;
};

class CDashSpriteRenderer {
public:
    CDashSpriteRenderer(ISurfaceFactory* factory, IGraph3* graph) : composer_(factory, graph) {}
    // A horizontal bar across width × height in the look; null when the area inside the bold and
    // edge margins is empty, a side exceeds 4096, or on failure.
    ISurface* Render(const CharSpriteProperty& look, int width, int height);
    const SpriteComposer& composer() const { return composer_; }

private:
    SpriteComposer composer_;
};

}  // namespace vesperkit::text
