// Pixel queries on a sprite's image as stored: reading never makes a private copy.
#include <cstdint>

#include "vesperkit/sprites/tarn_engine.h"

namespace {
// Bounds check that both pixel queries make before asking for a pixel address, so x and y must lie
// in [0, width) and [0, height) of the stored surface.
bool inside(ISurface* s, int x, int y) { return x >= 0 && y >= 0 && x < s->GetWidth() && y < s->GetHeight(); }
}  // namespace

// Reads alpha as the fourth byte of a 32-bit pixel. Any failed condition answers -1: absent
// sprite, no alpha map, another depth, outside the image or a null address.
int CTarnEngine::GetAMapValue(int sprite, int x, int y) {
    ISurface* s = GetStoredSurface(sprite);
    if (!s || !s->HasAlphaMap() || s->GetBitsPerPixel() != 32 || !inside(s, x, y)) return -1;
    const uint8_t* p = s->GetPixelAddress(x, y);
    return p ? p[3] : -1;
}

bool CTarnEngine::GetPixelValue(int sprite, int x, int y, int* r, int* g, int* b) {
    ISurface* s = GetStoredSurface(sprite);
    if (!s || !s->HasPixel() || !inside(s, x, y)) return false;
    const uint8_t* p = s->GetPixelAddress(x, y);
    if (!p) return false;
    // Byte order is blue, green, red; a null output pointer only skips its channel.
    if (r) *r = p[2];
    if (g) *g = p[1];
    if (b) *b = p[0];
    return true;
}
