#pragma once
// Fast rows of the software rasterizer: the span where every pixel takes the next texel of one
// texture row (a sprite drawn at its size, POINT) under one vertex colour. Chosen once per draw
// from the states; states no row covers are drawn by the reference pixel (shade.h).
#include <cstdint>

#include "../renderer.h"

namespace host::device::soft {

// dst and src hold n pixels; alpha_or is 0xFF000000 for a texture whose alpha reads as 255.
using FastRow = void (*)(uint32_t* dst, const uint32_t* src, int n, uint32_t diffuse, uint32_t alpha_or);

// The row for these states, or null.
FastRow fast_row(const DrawState& state);

// Off: every pixel goes through the reference (also with VK_GRAPH_REFERENCE=1 in the environment).
void set_fast_rows(bool on);
bool fast_rows_enabled();

}  // namespace host::device::soft
