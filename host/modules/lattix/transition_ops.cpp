// Clipping, the choice of path and same-surface safety for the transition primitives; the pixel
// work is in transition_ops_ref.cpp and transition_ops_fast.cpp.
#include "transition_ops.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "blend.h"
#include "clip.h"

namespace host::graph {
namespace {

bool usable(ISurface* s) { return s && s->HasPixel() && s->GetBitsPerPixel() == 32; }

// Chosen once per call, from the widest path allowed.
const TransitionOps& ops() {
    switch (blend_path_limit()) {
    case BlendPath::kReference: return reference_transition_ops();
    case BlendPath::kSse2: return fast_transition_ops();
    case BlendPath::kAvx2: return processor_has_avx2() ? avx2_transition_ops() : fast_transition_ops();
    }
    return reference_transition_ops();
}

PixelBlock block(ISurface* s, int64_t x, int64_t y) {
    return {s->GetPixelAddress(int(x), int(y)), static_cast<ptrdiff_t>(s->GetPitch())};
}

// The source rectangle as it is before the call: read in place, or, when the destination is the
// same surface, from a copy taken first so that overlapping rows never read written pixels.
class SourceRect {
public:
    SourceRect(ISurface* destination, ISurface* source, int64_t x, int64_t y, int64_t w, int64_t h) {
        const uint8_t* at = source->GetPixelAddress(int(x), int(y));
        const ptrdiff_t pitch = source->GetPitch();
        if (destination != source) {
            block_ = {at, pitch};
            return;
        }
        copy_.resize(size_t(w) * size_t(h) * 4);
        for (int64_t row = 0; row < h; ++row)
            std::copy_n(at + row * pitch, size_t(w) * 4, copy_.data() + size_t(row) * size_t(w) * 4);
        block_ = {copy_.data(), static_cast<ptrdiff_t>(w * 4)};
    }
    ConstPixelBlock block() const { return block_; }

private:
    std::vector<uint8_t> copy_;
    ConstPixelBlock block_{};
};

// Clips a rectangle drawn from one surface to another; false when nothing is left to draw.
bool prepare(ISurface* destination, ISurface* source, Area& a) {
    if (!usable(destination) || !usable(source)) return false;
    return clip(a, destination, source);
}

// Non-negative remainder, whatever the sign of v.
int64_t wrap(int64_t v, int64_t m) {
    const int64_t r = v % m;
    return r < 0 ? r + m : r;
}

// The fast blur divides by a reciprocal that is exact for windows of fewer than 65536 pixels.
constexpr int64_t kLongestFastBlurLine = 32767;

}  // namespace

void copy_pixels_32(ISurface* destination, int destination_x, int destination_y, ISurface* source, int source_x,
                 int source_y, int width, int height) {
    Area a{destination_x, destination_y, source_x, source_y, width, height};
    if (!prepare(destination, source, a)) return;
    const SourceRect from(destination, source, a.sx, a.sy, a.w, a.h);
    ops().copy(block(destination, a.dx, a.dy), from.block(), int(a.w), int(a.h));
}

void blend_constant(ISurface* destination, int destination_x, int destination_y, ISurface* source, int source_x,
                    int source_y, int width, int height, int a) {
    Area r{destination_x, destination_y, source_x, source_y, width, height};
    if (!prepare(destination, source, r)) return;
    a = std::clamp(a, 0, 255);
    const SourceRect from(destination, source, r.sx, r.sy, r.w, r.h);
    const PixelBlock to = block(destination, r.dx, r.dy);
    const auto row = ops().blend_constant;
    for (int64_t y = 0; y < r.h; ++y) row(to.row(y), from.block().row(y), int(r.w), a);
}

int stretch_source_index(int64_t i, int64_t n, double start, double extent, int limit) {
    const double u = std::floor(start + (double(i) + 0.5) * extent / double(n));
    return int(std::clamp(u, 0.0, double(limit - 1)));
}

void stretch_copy(ISurface* destination, int destination_x, int destination_y, int destination_width,
                  int destination_height, ISurface* source, float source_x, float source_y, float source_width,
                  float source_height) {
    if (!usable(destination) || !usable(source)) return;
    if (!std::isfinite(source_x) || !std::isfinite(source_y) || !(source_width > 0.0f) || !(source_height > 0.0f) ||
        !std::isfinite(source_width) || !std::isfinite(source_height))
        return;
    Area a{destination_x, destination_y, 0, 0, destination_width, destination_height};
    if (!clip(a, destination, nullptr)) return;
    const int sw = source->GetWidth(), sh = source->GetHeight();
    if (sw <= 0 || sh <= 0) return;
    // Destination pixels are mapped from the unclipped rectangle, so that clipping never moves them.
    std::vector<int> columns(size_t(a.w)), rows(size_t(a.h));
    for (int64_t x = 0; x < a.w; ++x)
        columns[size_t(x)] =
            stretch_source_index(a.dx - destination_x + x, destination_width, source_x, source_width, sw);
    for (int64_t y = 0; y < a.h; ++y)
        rows[size_t(y)] =
            stretch_source_index(a.dy - destination_y + y, destination_height, source_y, source_height, sh);
    const SourceRect from(destination, source, 0, 0, sw, sh);
    ops().stretch(block(destination, a.dx, a.dy), from.block(), columns.data(), rows.data(), int(a.w), int(a.h));
}

void tiled_blend(ISurface* destination, int destination_x, int destination_y, int destination_width,
                 int destination_height, ISurface* source, int source_x, int source_y, int source_width,
                 int source_height, int offset_x, int offset_y, int a) {
    if (!usable(destination) || !usable(source)) return;
    // The tile is the part of the source area that lies on the source surface.
    Area tile{0, 0, source_x, source_y, source_width, source_height};
    if (tile.w <= 0 || tile.h <= 0) return;
    clip_to(tile.sx, tile.dx, tile.w, source->GetWidth());
    clip_to(tile.sy, tile.dy, tile.h, source->GetHeight());
    if (tile.w <= 0 || tile.h <= 0) return;
    Area d{destination_x, destination_y, 0, 0, destination_width, destination_height};
    if (!clip(d, destination, nullptr)) return;
    a = std::clamp(a, 0, 255);
    const SourceRect from(destination, source, tile.sx, tile.sy, tile.w, tile.h);
    const PixelBlock to = block(destination, d.dx, d.dy);
    const auto row = ops().blend_constant;
    for (int64_t y = 0; y < d.h; ++y) {
        const uint8_t* tile_row = from.block().row(wrap(int64_t(offset_y) + (d.dy - destination_y) + y, tile.h));
        int64_t column = wrap(int64_t(offset_x) + (d.dx - destination_x), tile.w);
        for (int64_t x = 0; x < d.w;) {
            const int64_t run = std::min(d.w - x, tile.w - column);
            row(to.row(y) + x * 4, tile_row + column * 4, int(run), a);
            x += run;
            column = 0;
        }
    }
}

void blur_horizontal(ISurface* destination, int destination_x, int destination_y, ISurface* source, int source_x,
                     int source_y, int width, int height, int k) {
    Area a{destination_x, destination_y, source_x, source_y, width, height};
    if (!prepare(destination, source, a)) return;
    // A window wider than the line holds the whole line; k <= 0 holds one pixel, a copy.
    const int radius = int(std::clamp<int64_t>(k, 0, a.w - 1));
    const SourceRect from(destination, source, a.sx, a.sy, a.w, a.h);
    const auto& o = a.w > kLongestFastBlurLine ? reference_transition_ops() : ops();
    o.blur_horizontal(block(destination, a.dx, a.dy), from.block(), int(a.w), int(a.h), radius);
}

void blur_vertical(ISurface* destination, int destination_x, int destination_y, ISurface* source, int source_x,
                   int source_y, int width, int height, int k) {
    Area a{destination_x, destination_y, source_x, source_y, width, height};
    if (!prepare(destination, source, a)) return;
    const int radius = int(std::clamp<int64_t>(k, 0, a.h - 1));
    const SourceRect from(destination, source, a.sx, a.sy, a.w, a.h);
    const auto& o = a.h > kLongestFastBlurLine ? reference_transition_ops() : ops();
    o.blur_vertical(block(destination, a.dx, a.dy), from.block(), int(a.w), int(a.h), radius);
}

}  // namespace host::graph
