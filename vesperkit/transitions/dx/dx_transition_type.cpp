/*
 * Gives device kinds two four-vertex buffers for the length of a transition and a few helpers.
 * Begin makes the buffers, End releases them, and device loss and reset drop and remake only their
 * device objects. write and write_rect fill a buffer with one textured quad. draw_opaque and
 * draw_faded set up the draw context and draw that buffer, with blending off or with the vertex
 * alpha.
 */
#include "vesperkit/transitions/dx/dx_transition_type.h"

#include "vesperkit/render/dx/quad.h"

using vesperkit::render::ScreenPoint;

bool CDXTransitionType::Begin(IDirect3DDevice9* device, int width, int height) {
    width_ = width, height_ = height;
    // a_ is made before b_, and b_ is tried only when a_ succeeds; each holds one quad.
    return a_.create(device, 4) && b_.create(device, 4);
}

bool CDXTransitionType::End() {
    a_.release();
    b_.release();
    return true;
}

bool CDXTransitionType::ReleaseDeviceObjects() {
    a_.release_device_object();
    b_.release_device_object();
    return true;
}

bool CDXTransitionType::RecreateDeviceObjects(IDirect3DDevice9* device) {
    return a_.recreate(device) && b_.recreate(device);
}

bool CDXTransitionType::write(CDXVertexBuffer& buffer, const float (&corners)[4][2], uint32_t diffuse) {
    dx::TransformedVertex* v = buffer.lock();
    // A failed lock writes nothing and reports failure.
    if (!v) return false;
    // The corners are copied in their given order, so callers must pass them in triangle-strip
    // order.
    const ScreenPoint points[4] = {{corners[0][0], corners[0][1]},
                                   {corners[1][0], corners[1][1]},
                                   {corners[2][0], corners[2][1]},
                                   {corners[3][0], corners[3][1]}};
    vesperkit::render::write_quad(v, points, 1.0f, 1.0f, diffuse);
    return buffer.unlock();
}

bool CDXTransitionType::write_rect(CDXVertexBuffer& buffer, float x0, float y0, float x1, float y1, uint32_t diffuse) {
    // Top-left, top-right, bottom-left, bottom-right. For example (0, 0, 640, 480) gives (0,0),
    // (640,0), (0,480), (640,480).
    const float corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    return write(buffer, corners, diffuse);
}

namespace {

// The && chain stops at the first failing call. It turns depth test and depth writes off, clamps
// addressing on both axes, uses the given filter for magnification and minification with no mip
// filter, and binds the buffer's FVF and stream with its stride.
bool set_common(CDXDrawContext& c, CDXVertexBuffer& buffer, IDirect3DTexture9* texture, dx::TextureFilter filter) {
    return c.set_texture(texture) && c.set_render_state(dx::kRsZEnable, 0) &&
           c.set_render_state(dx::kRsZWriteEnable, 0) && c.set_sampler_state(dx::kSampAddressU, dx::kAddressClamp) &&
           c.set_sampler_state(dx::kSampAddressV, dx::kAddressClamp) &&
           c.set_sampler_state(dx::kSampMagFilter, filter) && c.set_sampler_state(dx::kSampMinFilter, filter) &&
           c.set_sampler_state(dx::kSampMipFilter, dx::kFilterNone) && c.set_sampler_state(dx::kSampMaxAnisotropy, 1) &&
           c.set_fvf(buffer.fvf()) && c.set_stream(buffer.buffer(), buffer.stride());
}

}  // namespace

bool CDXTransitionType::draw_opaque(CDXDrawContext& c, CDXVertexBuffer& buffer, IDirect3DTexture9* texture,
                                    Filter filter) {
    const dx::TextureFilter f = filter == Filter::kLinear ? dx::kFilterLinear : dx::kFilterPoint;
    // The colour comes from the texture alone. Blending is off, and ONE/ZERO makes the result the
    // texture even if a later state turns blending on. The alpha stage is disabled, and the quad
    // is drawn from vertex 0.
    return set_common(c, buffer, texture, f) && c.set_stage_state(dx::kTssColorOp, dx::kTopSelectArg1) &&
           c.set_stage_state(dx::kTssColorArg1, dx::kTaTexture) && c.set_render_state(dx::kRsAlphaBlendEnable, 0) &&
           c.set_render_state(dx::kRsSrcBlend, dx::kBlendOne) && c.set_render_state(dx::kRsDestBlend, dx::kBlendZero) &&
           c.set_stage_state(dx::kTssAlphaOp, dx::kTopDisable) && c.draw_quad(0);
}

bool CDXTransitionType::draw_faded(CDXDrawContext& c, CDXVertexBuffer& buffer, IDirect3DTexture9* texture) {
    // Always point-filtered. The colour is texture times diffuse, and the alpha is the diffuse
    // alpha alone, blended as source-alpha over inverse source-alpha. A vertex alpha of 128
    // therefore lays the texture over what is there at about half strength.
    return set_common(c, buffer, texture, dx::kFilterPoint) && c.set_stage_state(dx::kTssColorOp, dx::kTopModulate) &&
           c.set_stage_state(dx::kTssColorArg1, dx::kTaTexture) && c.set_stage_state(dx::kTssColorArg2, dx::kTaDiffuse) &&
           c.set_render_state(dx::kRsAlphaBlendEnable, 1) && c.set_render_state(dx::kRsSrcBlend, dx::kBlendSrcAlpha) &&
           c.set_render_state(dx::kRsDestBlend, dx::kBlendInvSrcAlpha) &&
           c.set_stage_state(dx::kTssAlphaOp, dx::kTopSelectArg2) &&
           c.set_stage_state(dx::kTssAlphaArg2, dx::kTaDiffuse) && c.draw_quad(0);
}
