#pragma once
// Where the Direct3D transitions put their screen quads for a rate: plain arithmetic, apart from
// the device, so each figure can be checked on its own.
#include <array>

namespace vesperkit::transitions {

// A screen point in pixels, before the half-pixel shift that puts texel centres on pixel centres.
struct QuadCorner {
    float x, y;
};
// Top-left, top-right, bottom-left, bottom-right: triangle-strip order.
using QuadCorners = std::array<QuadCorner, 4>;

// The new scene's alpha over the old one: rate x 255 truncated, held to 0..255 (NaN gives 0).
int cross_fade_alpha(float rate);

// The turning scene's corners for a screen of width x height: turned by rate x 360 degrees about
// the centre (clockwise on screen when reverse, counter-clockwise otherwise) and scaled by the
// rate growing in, or by 1 - rate shrinking out. Single precision, as the rate itself.
QuadCorners rotate_z_corners(int width, int height, float rate, bool in, bool reverse);

// Where the pushing scene's edge stands: trunc(width x rate), or of width x (1 - rate) from the
// right; unclamped, so a rate outside 0..1 moves the edge off the screen.
int stretch_edge(int width, float rate, bool from_right);

}  // namespace vesperkit::transitions
