#include "cinevane/frame_copy.h"

namespace cinevane {

bool surface_fits(ISurface& surface, int width, int height) {
    return surface.GetBitsPerPixel() == 32 && surface.GetWidth() >= width && surface.GetHeight() >= height &&
           surface.GetPixelAddress(0, 0) && surface.GetPixelAddress(0, height - 1);
}

void copy_picture(const uint8_t* picture, int64_t stride, int width, int height, ISurface& surface) {
    for (int y = 0; y < height; ++y) {
        const uint8_t* source = picture + stride * (height - 1 - y);  // the picture is bottom-up
        uint8_t* target = surface.GetPixelAddress(0, y);
        for (int x = 0; x < width; ++x) {
            target[4 * x + 0] = source[3 * x + 0];
            target[4 * x + 1] = source[3 * x + 1];
            target[4 * x + 2] = source[3 * x + 2];
            target[4 * x + 3] = 255;
        }
    }
}

}  // namespace cinevane
