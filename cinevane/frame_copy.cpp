/*
 * Checks that a sprite surface can take a picture, then copies the bottom-up picture into it
 * top-down with one row routine chosen per picture.
 */
#include "cinevane/frame_copy.h"

#include "cinevane/picture_rows.h"

namespace cinevane {

bool surface_fits(ISurface& surface, int width, int height) {
    return surface.GetBitsPerPixel() == 32 && surface.GetWidth() >= width && surface.GetHeight() >= height &&
           surface.GetPixelAddress(0, 0) && surface.GetPixelAddress(0, height - 1);
}

void copy_picture(const uint8_t* picture, int64_t stride, int width, int height, ISurface& surface) {
    const PictureRow row = picture_row();  // once a picture, never per row
    for (int y = 0; y < height; ++y) {
        // Output row y takes source row height-1-y; with height 3, y=0 reads row 2.
        const uint8_t* source = picture + stride * (height - 1 - y);  // the picture is bottom-up
        row(surface.GetPixelAddress(0, y), source, width);
    }
}

}  // namespace cinevane
