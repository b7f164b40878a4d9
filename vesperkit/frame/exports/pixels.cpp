// Pixel queries and the two pixel operations on sprites' images.
#include <algorithm>
#include <cstdint>

#include "vesperkit/exports.h"
#include "vesperkit/frame/started_root.h"

using vesperkit::frame::with_started_root;

// GetPixelValue's bool becomes 1 or 0, and 0 is also the answer without a started root.
int SP_GetPixelValue(int sprite, int x, int y, int* r, int* g, int* b) {
    return with_started_root(0, [&](CTARN& root) { return root.engine()->GetPixelValue(sprite, x, y, r, g, b) ? 1 : 0; });
}

// The failure value is -1 rather than 0, so an alpha of 0 stays distinguishable from a call that
// could not run.
int SP_GetAMapValue(int sprite, int x, int y) {
    return with_started_root(-1, [&](CTARN& root) { return root.engine()->GetAMapValue(sprite, x, y); });
}

// Pixel operations take the image for writing through the sprite-number service, which reports a
// sprite without one.
void CG_RotateRGB(int sprite, int x, int y, int width, int height, int rotation) {
    // This overload takes no failure value because the export returns nothing.
    with_started_root([&](CTARN& root) {
        ISurface* s = root.get_surface()->Change(sprite);
        // Only 32-bit images are handled, because the loop below steps 4 bytes per pixel and reads
        // bytes 0, 1 and 2 as blue, green and red.
        if (!s || !s->HasPixel() || s->GetBitsPerPixel() != 32) return;
        // 64-bit edges: x + width must not overflow on its way to the clip.
        const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
        // Example: x = -5, width = 20 and an image width of 10 give left = 0 and right = min(15,
        // 10) = 10, so columns 0 to 9 are changed.
        const int64_t right = std::min<int64_t>(int64_t(x) + width, s->GetWidth());
        const int64_t bottom = std::min<int64_t>(int64_t(y) + height, s->GetHeight());
        // A rectangle entirely outside the image, or one with width or height of 0 or less, leaves
        // the image untouched.
        if (left >= right || top >= bottom) return;
        // C++ % keeps the dividend's sign: rotation 4 gives 1, 5 gives 2, -4 gives -1, and 3 or -3
        // gives 0, which changes nothing.
        const int turn = rotation % 3;  // -2..2, the sign of the rotation
        if (turn == 0) return;
        for (int64_t row = top; row < bottom; ++row) {
            // The address is fetched again for each row, so the loop never assumes a row stride.
            uint8_t* p = s->GetPixelAddress(int(left), int(row));
            for (int64_t col = left; col < right; ++col, p += 4) {
                // The three old bytes are read before any write, so each assignment uses original
                // values; byte 3 (alpha) is never touched.
                const uint8_t blue = p[0], green = p[1], red = p[2];
                if (turn == 1) {
                    // When turn is 1, (B,G,R) = (10,20,30) becomes (30,10,20).
                    p[0] = red, p[1] = blue, p[2] = green;
                } else {
                    // Turns of -2, -1 and 2 all take this branch, so (10,20,30) becomes
                    // (20,30,10).
                    p[0] = green, p[1] = red, p[2] = blue;
                }
            }
        }
    });
}

// Only the colour bytes of source pixels whose alpha reaches the threshold are copied, and the
// destination's alpha byte is left as it was.
void CG_BlendAMapBin(int destination, int dx, int dy, int source, int sx, int sy, int width, int height,
                     int threshold) {
    with_started_root([&](CTARN& root) {
        ISurface* d = root.get_surface()->Change(destination);
        if (!d || !d->HasPixel() || d->GetBitsPerPixel() != 32) return;
        ISurface* s = root.get_surface()->Change(source);
        // The source needs an alpha map because byte 3 of each source pixel decides whether that
        // pixel is copied.
        if (!s || !s->HasPixel() || !s->HasAlphaMap() || s->GetBitsPerPixel() != 32) return;
        // Both rectangles shrink together, destination edges first, then the source's.
        int64_t x0 = dx, y0 = dy, x1 = sx, y1 = sy, w = width, h = height;
        // A negative destination origin moves the source origin right by the same amount; for
        // example, dx = -3, sx = 5 and width = 10 become x0 = 0, x1 = 8 and w = 7.
        if (x0 < 0) x1 -= x0, w += x0, x0 = 0;
        if (y0 < 0) y1 -= y0, h += y0, y0 = 0;
        w = std::min(w, d->GetWidth() - x0);
        h = std::min(h, d->GetHeight() - y0);
        // A negative source origin is corrected the same way, pushing the destination origin right
        // by the same amount.
        if (x1 < 0) x0 -= x1, w += x1, x1 = 0;
        if (y1 < 0) y0 -= y1, h += y1, y1 = 0;
        w = std::min(w, s->GetWidth() - x1);
        h = std::min(h, s->GetHeight() - y1);
        // The size is 0 or less when the rectangles do not overlap or when width or height was
        // given as 0 or less.
        if (w <= 0 || h <= 0) return;
        // A threshold of -5 becomes 0, which copies every pixel; 300 becomes 255, which copies
        // only pixels with alpha 255.
        const int limit = std::clamp(threshold, 0, 255);
        for (int64_t row = 0; row < h; ++row) {
            uint8_t* to = d->GetPixelAddress(int(x0), int(y0 + row));
            const uint8_t* from = s->GetPixelAddress(int(x1), int(y1 + row));
            for (int64_t col = 0; col < w; ++col, to += 4, from += 4)
                if (from[3] >= limit) to[0] = from[0], to[1] = from[1], to[2] = from[2];
        }
    });
}
