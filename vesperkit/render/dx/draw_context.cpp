/*
 * Caches the device state this draw last set. set compares against the per-kind Cached arrays,
 * while texture, FVF and stream keep their own value and known flag. forget clears every known
 * flag, so the next setter of each kind calls the device.
 */
#include "vesperkit/render/dx/draw_context.h"

template <class Call>
bool CDXDrawContext::set(Cached& cache, uint32_t key, uint32_t value, Call&& call) {
    // Keys of 16 and above have no slot, so they call the device every time and are never
    // remembered.
    const bool cacheable = key < kSlots;
    if (cacheable && cache.known[key] && cache.value[key] == value) return true;
    const bool ok = dx::succeeded(call());
    if (cacheable) {
        // The value is stored even on failure, but with known set to false, so passing an equal
        // value next time still retries.
        cache.known[key] = ok;
        cache.value[key] = value;
    }
    return ok;
}

bool CDXDrawContext::set_render_state(dx::RenderState state, uint32_t value) {
    return set(render_, state, value, [&] { return device_->SetRenderState(state, value); });
}

bool CDXDrawContext::set_stage_state(dx::TextureStageState state, uint32_t value) {
    return set(stage_, state, value, [&] { return device_->SetTextureStageState(0, state, value); });
}

bool CDXDrawContext::set_sampler_state(dx::SamplerState state, uint32_t value) {
    return set(sampler_, state, value, [&] { return device_->SetSamplerState(0, state, value); });
}

bool CDXDrawContext::set_texture(IDirect3DTexture9* texture) {
    if (texture_known_ && texture_ == texture) return true;
    texture_known_ = dx::succeeded(device_->SetTexture(0, texture));
    texture_ = texture;
    return texture_known_;
}

bool CDXDrawContext::set_fvf(uint32_t fvf) {
    if (fvf_known_ && fvf_ == fvf) return true;
    fvf_known_ = dx::succeeded(device_->SetFVF(fvf));
    fvf_ = fvf;
    return fvf_known_;
}

bool CDXDrawContext::set_stream(IDirect3DVertexBuffer9* buffer, uint32_t stride) {
    if (stream_known_ && stream_ == buffer && stride_ == stride) return true;
    stream_known_ = dx::succeeded(device_->SetStreamSource(0, buffer, 0, stride));
    stream_ = buffer;
    stride_ = stride;
    return stream_known_;
}

void CDXDrawContext::forget() {
    render_ = {};
    stage_ = {};
    sampler_ = {};
    texture_known_ = fvf_known_ = stream_known_ = false;
}

bool CDXDrawContext::draw_quad(int first) {
    // A negative first vertex draws nothing and fails.
    return first >= 0 && dx::succeeded(device_->DrawPrimitive(dx::kPrimitiveTriangleStrip, uint32_t(first), 2));
}
