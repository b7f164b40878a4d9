#pragma once
// The primitives the software transitions draw with, on 32-bit surfaces. Each has a plain
// one-pixel-at-a-time reference that defines correct and a fast path that must give the same bytes;
// the path is chosen once per call (VK_GRAPH_REFERENCE=1 or limit_blend_path turns the fast ones
// off, as for the blends).
//
//   copy_pixels_32  the whole pixel (all four bytes); no alpha map
//   blend_constant  d = round(a * s / 255) + round((255 - a) * d / 255) per colour byte, a clamped
//                   to 0-255, so a = 0 keeps d and a = 255 gives s exactly
//   stretch_copy    nearest source pixel of the float source rectangle for each destination pixel
//                   centre; whole pixels; a same-size, whole-pixel rectangle is an exact copy
//   tiled_blend     blend_constant of the source area repeated from offset (ox, oy) inside it
//   blur_*          box blur of radius k along one axis, confined to the rectangle: each colour byte
//                   becomes the rounded mean of the bytes within k pixels that lie in it; k <= 0 is a
//                   copy of the colour bytes
//
// Colour-only primitives (blend, blur) keep the destination's fourth byte. A surface may be drawn
// onto itself, rectangles overlapping: the source is read as it was before the call.
#include <cstddef>
#include <cstdint>

#include "interfaces/surface.h"

namespace host::graph {

void copy_pixels_32(ISurface* destination, int destination_x, int destination_y, ISurface* source, int source_x,
                 int source_y, int width, int height);
void blend_constant(ISurface* destination, int destination_x, int destination_y, ISurface* source, int source_x,
                    int source_y, int width, int height, int a);
void stretch_copy(ISurface* destination, int destination_x, int destination_y, int destination_width,
                  int destination_height, ISurface* source, float source_x, float source_y, float source_width,
                  float source_height);
void tiled_blend(ISurface* destination, int destination_x, int destination_y, int destination_width,
                 int destination_height, ISurface* source, int source_x, int source_y, int source_width,
                 int source_height, int offset_x, int offset_y, int a);
void blur_horizontal(ISurface* destination, int destination_x, int destination_y, ISurface* source, int source_x,
                     int source_y, int width, int height, int k);
void blur_vertical(ISurface* destination, int destination_x, int destination_y, ISurface* source, int source_x,
                   int source_y, int width, int height, int k);

// A block of 32-bit pixels: first pixel and bytes per line.
struct PixelBlock {
    uint8_t* at;
    ptrdiff_t pitch;
    uint8_t* row(int64_t y) const { return at + y * pitch; }
};
struct ConstPixelBlock {
    const uint8_t* at;
    ptrdiff_t pitch;
    const uint8_t* row(int64_t y) const { return at + y * pitch; }
};

// Which source pixel a destination pixel of a stretch takes along one axis: destination index i of
// n, source area starting at `start` with `extent` pixels, source surface `limit` pixels long.
int stretch_source_index(int64_t i, int64_t n, double start, double extent, int limit);

// The rows and blocks behind each primitive, in a reference and a fast version. They see only
// in-bounds memory; the destination never aliases the source (the caller copies the source first).
struct TransitionOps {
    void (*copy)(PixelBlock d, ConstPixelBlock s, int w, int h);
    void (*blend_constant)(uint8_t* d, const uint8_t* s, int n, int a);
    // Source pixel columns and rows for each destination column and row already chosen.
    void (*stretch)(PixelBlock d, ConstPixelBlock s, const int* columns, const int* rows, int w, int h);
    void (*blur_horizontal)(PixelBlock d, ConstPixelBlock s, int w, int h, int k);
    void (*blur_vertical)(PixelBlock d, ConstPixelBlock s, int w, int h, int k);
};
const TransitionOps& reference_transition_ops();
const TransitionOps& fast_transition_ops();
// The fast set with AVX2 where it helps; only where the processor has AVX2.
const TransitionOps& avx2_transition_ops();

}  // namespace host::graph
