#pragma once
// The software device's triangles: pixel centres on integer coordinates, the top-left fill rule
// (a centre on an edge belongs to the triangle to its right or below), 8 bits of sub-pixel
// precision, attributes interpolated linearly in screen space.
#include <cstddef>

#include "../renderer.h"

namespace host::device::soft {

void draw_triangles(const DrawState& state, const dx::TransformedVertex* vertices, size_t triangles);

}  // namespace host::device::soft
