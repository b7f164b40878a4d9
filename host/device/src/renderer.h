#pragma once
// What a device needs from the code that draws: the software rasterizer or OpenGL. The device
// checks every argument and keeps the states; a renderer only draws what it is given.
#include <cstdint>
#include <vector>

#include "interfaces/render_device.h"
#include "objects.h"

namespace host::device {

// The states of one draw, already checked by the device.
struct DrawState {
    SurfaceObject* target = nullptr;
    SurfaceObject* texture = nullptr;  // level 0 of the bound texture, or none
    bool blend = false;
    dx::Blend src_blend = dx::kBlendOne, dest_blend = dx::kBlendZero;
    dx::TextureOp color_op = dx::kTopModulate, alpha_op = dx::kTopSelectArg1;
    dx::TextureArg color_arg1 = dx::kTaTexture, color_arg2 = dx::kTaCurrent;
    dx::TextureArg alpha_arg1 = dx::kTaTexture, alpha_arg2 = dx::kTaCurrent;
    dx::TextureAddress address_u = dx::kAddressWrap, address_v = dx::kAddressWrap;
    dx::TextureFilter mag_filter = dx::kFilterPoint, min_filter = dx::kFilterPoint;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // A new surface: make what the renderer keeps for it. false when it cannot.
    virtual bool attach(SurfaceObject& surface) = 0;
    virtual void detach(SurfaceObject& surface) = 0;
    // Bring the surface's pixels up to date from the renderer (before a lock or a read back), and
    // hand changed pixels to it (after an unlock).
    virtual void download(SurfaceObject& surface) = 0;
    virtual void upload(SurfaceObject& surface) = 0;
    // Fill rectangles (already clipped to the target, right and bottom exclusive) of the target
    // with an ARGB colour.
    virtual void fill(SurfaceObject& target, const std::vector<dx::Rect>& rects, uint32_t argb) = 0;
    // Triangles, three vertices each, culled and in pixel coordinates.
    virtual void draw(const DrawState& state, const dx::TransformedVertex* vertices, size_t triangles) = 0;
    // Scaled copy of a source rectangle into a destination rectangle, both inside their surfaces.
    // Alpha reads as 255 from an X8R8G8B8 source.
    virtual void stretch(SurfaceObject& source, const dx::Rect& from, SurfaceObject& dest, const dx::Rect& to,
                         dx::TextureFilter filter) = 0;
    // The back buffer has been drawn: finish the frame (OpenGL waits for its commands).
    virtual void finish() {}
};

}  // namespace host::device
