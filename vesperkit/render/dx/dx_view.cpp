/*
 * Drives the device view through its life. Enter takes the device and scene. Build mirrors the
 * scene into current_ and, while a transition runs, the snapshot into previous_. Draw renders the
 * mirror onto a cleared target; during a transition it renders both sets into the transition's
 * targets and lets the transition combine them. built_ gates drawing: Build, loss and reset each
 * clear it first, so an unbuilt view only clears to black.
 */
#include "vesperkit/render/dx/dx_view.h"

namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000;

bool clear(IDirect3DDevice9* device, uint32_t argb) {
    return dx::succeeded(device->Clear(0, nullptr, dx::kClearTarget | dx::kClearZBuffer, argb, 1.0f, 0));
}

}  // namespace

void CDXView::set_device(IDirect3DDevice9* device) {
    // Releases the held reference and adopts the new pointer without AddRef, taking over the
    // caller's reference.
    if (device_) device_->Release();
    device_ = device;
}

void CDXView::Enter(CSpriteManager* scene, int width, int height, IDirect3DDevice9* device) {
    set_device(device);
    scene_ = scene;
    built_ = false;
    width_ = width, height_ = height;
}

void CDXView::unbind_device_objects() {
    // The device holds what is bound to it: a reset waits until nothing of the default pool lives,
    // and leaving the view must leave nothing of it behind.
    if (!device_) return;
    device_->SetTexture(0, nullptr);
    device_->SetStreamSource(0, nullptr, 0, 0);
}

void CDXView::Leave() {
    unbind_device_objects();
    current_.clear();
    previous_.clear();
    transitions_.Release();
    built_ = false;
    scene_ = nullptr;
    width_ = height_ = 0;
    set_device(nullptr);
}

bool CDXView::Build(bool power_of_two) {
    built_ = false;
    // With no scene or device there is nothing to mirror. That is not a failure, but the view
    // stays unbuilt.
    if (!scene_ || !device_) return true;
    power_of_two_ = power_of_two;
    if (!current_.build(device_, scene_->scene(), power_of_two)) return false;
    if (transitions_.running()) {
        if (!previous_.build(device_, scene_->snapshot(), power_of_two)) return false;
    } else {
        // Without a transition, the previous set is emptied so that its textures and buffer do not
        // linger.
        previous_.clear();
    }
    built_ = true;
    return true;
}

bool CDXView::render_into(CDXRenderTarget& target, const CDXSpriteSet& set, CDXDrawContext& context) {
    if (!target.bind()) return false;
    // Each target is cleared to opaque black before its set is drawn; && skips the render if the
    // clear fails.
    const bool drawn = clear(device_, kOpaqueBlack) && set.render(context);
    // Unbound whatever happened, so that a failed scene does not leave the device drawing into it.
    const bool unbound = target.unbind();
    return drawn && unbound;
}

bool CDXView::Draw() {
    if (!device_) return false;
    if (!scene_) return true;
    if (!built_) return clear(device_, kOpaqueBlack);
    CDXDrawContext context(device_);
    if (transitions_.running())
        return render_into(transitions_.old_scene(), previous_, context) &&
               render_into(transitions_.new_scene(), current_, context) && transitions_.Draw(context);
    const WallpaperColor& wall = scene_->scene().wallpaper_color();
    // Each wallpaper channel is masked to one byte: r 0x12, g 0x34, b 0x56 gives 0xFF123456.
    const uint32_t colour = 0xFF000000u | uint32_t(wall.r & 0xFF) << 16 | uint32_t(wall.g & 0xFF) << 8 |
                            uint32_t(wall.b & 0xFF);
    return clear(device_, colour) && current_.render(context);
}

bool CDXView::DeviceLost() {
    built_ = false;
    unbind_device_objects();
    current_.device_lost();
    previous_.device_lost();
    // Every step runs even when an earlier one fails; only the transitions' result is returned.
    const bool transitions = transitions_.DeviceLost();
    set_device(nullptr);
    return transitions;
}

bool CDXView::DeviceReset(IDirect3DDevice9* device) {
    set_device(device);
    built_ = false;
    if (!device_) return false;
    const bool current = current_.device_reset(device_, power_of_two_);
    const bool previous = previous_.device_reset(device_, power_of_two_);
    // All three are remade even if one fails. built_ stays false, so a Build must refill the
    // vertex buffers before anything but black is drawn.
    const bool transitions = transitions_.DeviceReset(device_);
    return current && previous && transitions;
}
