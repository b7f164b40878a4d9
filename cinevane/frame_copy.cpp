#include "cinevane/frame_copy.h"

#include <cstring>

namespace cinevane {

bool surface_fits(ISurface& surface, int width, int height) {
    return surface.GetBitsPerPixel() == 32 && surface.GetWidth() >= width && surface.GetHeight() >= height &&
           surface.GetPixelAddress(0, 0) && surface.GetPixelAddress(0, height - 1);
}

void copy_picture(const uint8_t* picture, int64_t stride, int width, int height, ISurface& surface) {
    for (int y = 0; y < height; ++y) {
        const uint8_t* source = picture + stride * (height - 1 - y);  // the picture is bottom-up
        uint8_t* target = surface.GetPixelAddress(0, y);
        // One 32-bit store a pixel: blue, green, red and 255 in memory order (little-endian).
        for (int x = 0; x < width; ++x) {
            const uint32_t value = source[3 * x] | source[3 * x + 1] << 8 | source[3 * x + 2] << 16 | 0xFF000000u;
            std::memcpy(target + 4 * x, &value, 4);
        }
    }
}

}  // namespace cinevane
