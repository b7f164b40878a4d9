#pragma once
// A movie picture into a sprite's surface.
#include <cstdint>

#include "interfaces/surface.h"

namespace cinevane {

// Can `surface` take a width × height picture: 32 bits a pixel, a pixel plane whose first and last
// rows are addressable, and at least that size?
bool surface_fits(ISurface& surface, int width, int height);

// Writes a bottom-up BGR24 picture (rows of `stride` bytes) into the top-left width × height pixels
// of a surface that fits: blue, green, red from the picture, 255 as the fourth byte. Pixels outside
// that rectangle are not touched.
void copy_picture(const uint8_t* picture, int64_t stride, int width, int height, ISurface& surface);

}  // namespace cinevane
