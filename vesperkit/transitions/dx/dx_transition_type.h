#pragma once
// A transition drawn by the device: one or two screen quads from the two scene textures the view
// rendered (old and new, each over opaque black) onto the current render target.
#include "vesperkit/render/dx/draw_context.h"
#include "vesperkit/render/dx/dx_vertex_buffer.h"

class CDXTransitionType {
public:
    virtual ~CDXTransitionType() = default;
    // Stores the screen size and makes the two four-vertex buffers.
    bool Begin(IDirect3DDevice9* device, int width, int height);
    bool End();
    // Device loss and reset: the buffers' device objects go and come back at their sizes.
    bool ReleaseDeviceObjects();
    bool RecreateDeviceObjects(IDirect3DDevice9* device);
    virtual bool Draw(IDirect3DTexture9* new_scene, IDirect3DTexture9* old_scene, CDXDrawContext& context,
                      float rate) = 0;

protected:
    enum class Filter { kPoint, kLinear };
    // The whole texture on a quad with these corners (before the half-pixel shift).
    bool write(CDXVertexBuffer& buffer, const float (&corners)[4][2], uint32_t diffuse);
    bool write_rect(CDXVertexBuffer& buffer, float x0, float y0, float x1, float y1, uint32_t diffuse);
    // The texture's colour and alpha as they are, blending off.
    bool draw_opaque(CDXDrawContext& context, CDXVertexBuffer& buffer, IDirect3DTexture9* texture, Filter filter);
    // The texture's colour over what is there at the vertex colour's alpha alone: the scene
    // texture's own alpha is what its sprites' blending left there, not a coverage.
    bool draw_faded(CDXDrawContext& context, CDXVertexBuffer& buffer, IDirect3DTexture9* texture);

    CDXVertexBuffer a_, b_;
    int width_ = 0, height_ = 0;
};

namespace vesperkit::transitions {

// The device kind for a transition number (1-52), not yet begun; null for any other number or
// when memory runs out.
CDXTransitionType* create_dx_transition(int number);

}  // namespace vesperkit::transitions
