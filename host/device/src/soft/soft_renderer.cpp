#include "soft_renderer.h"

#include <algorithm>

#include "raster.h"
#include "shade.h"

namespace host::device::soft {
namespace {

class SoftRenderer final : public Renderer {
public:
    bool attach(SurfaceObject&) override { return true; }
    void detach(SurfaceObject&) override {}
    void download(SurfaceObject&) override {}
    void upload(SurfaceObject&) override {}

    void fill(SurfaceObject& target, const std::vector<dx::Rect>& rects, uint32_t argb) override {
        // The whole target is filled when next read, and only where no opaque draw has covered it.
        if (rects.size() == 1 && rects[0].left == 0 && rects[0].top == 0 && rects[0].right == target.width() &&
            rects[0].bottom == target.height()) {
            target.fill_later(argb);
            return;
        }
        for (const dx::Rect& r : rects)
            for (int y = r.top; y < r.bottom; ++y) std::fill(target.row(y) + r.left, target.row(y) + r.right, argb);
    }

    void draw(const DrawState& state, const dx::TransformedVertex* vertices, size_t triangles) override {
        draw_triangles(state, vertices, triangles);
    }

    // Each destination pixel centre maps back into the source rectangle; POINT takes the texel
    // there, LINEAR weighs its four neighbours, never reaching outside the source rectangle.
    void stretch(SurfaceObject& source, const dx::Rect& from, SurfaceObject& dest, const dx::Rect& to,
                 dx::TextureFilter filter) override {
        const int sw = from.right - from.left, sh = from.bottom - from.top;
        const int dw = to.right - to.left, dh = to.bottom - to.top;
        // The source rectangle as a texture of its own, clamped at its edges.
        const uint32_t* first = source.pixels() + size_t(from.top) * size_t(source.width()) + size_t(from.left);
        const Texture texture{first, sw, sh, source.width(), source.desc().format == dx::kFormatX8R8G8B8, dx::kAddressClamp, dx::kAddressClamp};
        // Source and destination are different surfaces (the device refuses one surface for both).
        for (int y = 0; y < dh; ++y) {
            uint32_t* out = dest.row(to.top + y) + to.left;
            const Fixed t = (Fixed(2 * y + 1) * sh * kFixedOne) / (2 * Fixed(dh));
            for (int x = 0; x < dw; ++x) {
                const Fixed s = (Fixed(2 * x + 1) * sw * kFixedOne) / (2 * Fixed(dw));
                out[x] = filter == dx::kFilterLinear ? texture.linear(s, t) : texture.point(s, t);
            }
        }
    }
};

}  // namespace

std::unique_ptr<Renderer> make_soft_renderer() { return std::make_unique<SoftRenderer>(); }

}  // namespace host::device::soft
