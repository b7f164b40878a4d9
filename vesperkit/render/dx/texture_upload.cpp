/*
 * Copies a surface's pixels into a locked texture level of four bytes per texel, row by row, and
 * fills everything outside the image with zeros.
 */
#include "vesperkit/render/dx/texture_upload.h"

#include <cstddef>
#include <cstring>

namespace vesperkit::render {

int round_up_power_of_two(int n) {
    int size = 1;
    while (size < n) size *= 2;
    return size;
}

namespace {

void upload_row(ISurface* surface, int y, int w, uint8_t* to) {
    // Only 32-bit pixels are read: the first three bytes of each are copied, and alpha comes from
    // the alpha map or is 255. An alpha map alone becomes opaque grey, and with neither the row is
    // left transparent black.
    const uint8_t* pixels = surface->HasPixel() && surface->GetBitsPerPixel() == 32 ? surface->GetPixelAddress(0, y) : nullptr;
    const uint8_t* alpha = surface->HasAlphaMap() ? surface->GetAlphaAddress(0, y) : nullptr;
    if (pixels && alpha) {
        for (int x = 0; x < w; ++x, to += 4, pixels += 4) {
            to[0] = pixels[0], to[1] = pixels[1], to[2] = pixels[2];
            to[3] = alpha[x];
        }
    } else if (pixels) {
        for (int x = 0; x < w; ++x, to += 4, pixels += 4) {
            to[0] = pixels[0], to[1] = pixels[1], to[2] = pixels[2];
            to[3] = 255;
        }
    } else if (alpha) {
        for (int x = 0; x < w; ++x, to += 4) {
            to[0] = to[1] = to[2] = alpha[x];
            to[3] = 255;
        }
    } else {
        std::memset(to, 0, size_t(w) * 4);
    }
}

}  // namespace

void upload_surface(ISurface* surface, uint8_t* texture, int pitch, int tw, int th) {
    const int w = surface->GetWidth(), h = surface->GetHeight();
    for (int y = 0; y < th; ++y) {
        uint8_t* row = texture + std::ptrdiff_t(y) * pitch;
        // Rows below the image get width 0, so the memset clears the whole row of tw texels.
        const int image = y < h ? w : 0;
        if (image > 0) upload_row(surface, y, image, row);
        std::memset(row + size_t(image) * 4, 0, size_t(tw - image) * 4);
    }
}

}  // namespace vesperkit::render
