#pragma once
// Copying an engine surface into locked texture memory of the 32-bit blue, green, red, alpha
// layout, and the sizes a texture is made at.
#include <cstdint>

#include "interfaces/surface.h"

namespace vesperkit::render {

// The smallest power of two not below n; 1 for n <= 1. n must not exceed 2^30.
int round_up_power_of_two(int n);

// Writes the surface into a texture of tw x th pixels whose rows start pitch bytes apart. The image
// fills the top-left corner; every other pixel is zero in all four bytes, so sampling with clamp at
// the image's edge never meets stale memory. Alpha comes from the surface's alpha plane; a surface
// without one is opaque. A surface with an alpha plane but no pixel plane shows its alpha as grey.
// The surface must not be larger than the texture.
void upload_surface(ISurface* surface, uint8_t* texture, int pitch, int tw, int th);

}  // namespace vesperkit::render
