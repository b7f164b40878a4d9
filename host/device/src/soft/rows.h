#pragma once
// Fast rows of the software rasterizer (SSE2 and AVX2): the span where every pixel takes the next texel of one
// texture row (a sprite drawn at its size, POINT) under one vertex colour. Chosen once per draw
// from the states; states no row covers are drawn by the reference pixel (shade.h).
#include <cstdint>

#include "../renderer.h"

namespace host::device::soft {

// dst and src hold n pixels; alpha_or is 0xFF000000 for a texture whose alpha reads as 255.
using FastRow = void (*)(uint32_t* dst, const uint32_t* src, int n, uint32_t diffuse, uint32_t alpha_or);

// The row for these states under one vertex colour, or null; alpha_or receives what the row must
// OR into each texel (0xFF000000 when the texture is opaque or the colour's alpha of 255 is taken).
FastRow fast_row(const DrawState& state, uint32_t diffuse, bool opaque_texture, uint32_t& alpha_or);

// The widest rows used: kReference sends every pixel through the reference (as VK_GRAPH_REFERENCE=1
// in the environment does), kSse2 stops short of AVX2. AVX2 rows run only where the processor has it.
enum class RowPath { kReference, kSse2, kAvx2 };
void limit_row_path(RowPath path);
RowPath row_path_limit();

}  // namespace host::device::soft
