// Whether a screen point lies on a sprite: its rectangle, and for an image with an alpha map, a
// pixel that is not fully transparent.
#include <cstdint>

#include "vesperkit/exports.h"
#include "vesperkit/frame/started_root.h"

using vesperkit::frame::with_started_root;

namespace {

// The image for writing, as every pixel access of the engine takes it; null without one.
bool hit(CTarnEngine& engine, int sprite, int x, int y, bool by_alpha) {
    ISurface* s = engine.GetSurfaceForWriting(sprite);
    if (!s) return false;
    const int64_t left = engine.GetPosX(sprite), top = engine.GetPosY(sprite);
    if (x < left || y < top || x >= left + s->GetWidth() || y >= top + s->GetHeight()) return false;
    if (!by_alpha || !s->HasAlphaMap()) return true;
    const uint8_t* p = s->GetPixelAddress(int(x - left), int(y - top));
    return p && p[3] != 0;
}

}  // namespace

int SP_IsPtIn(int sprite, int x, int y) {
    return with_started_root(0, [&](CTARN& root) {
        if (sprite < 1) {
            root.error_message()->Open("SP_IsPtIn\nnSP=%d\nx=%d\ny=%d\n", sprite, x, y);
            return 0;
        }
        return hit(*root.engine(), sprite, x, y, true) ? 1 : 0;
    });
}

int SP_IsPtInRect(int sprite, int x, int y) {
    return with_started_root(0, [&](CTARN& root) {
        if (sprite < 1) {
            root.error_message()->Open("SP_IsPtInRect\nnSP=%d\nx=%d\ny=%d\n", sprite, x, y);
            return 0;
        }
        return hit(*root.engine(), sprite, x, y, false) ? 1 : 0;
    });
}
