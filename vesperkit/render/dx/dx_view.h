#pragma once
// The Direct3D view: in view mode 1 the engine's sprites are drawn by the host's device instead of
// composed on the CPU. Each frame the view mirrors the scene (and, during a transition, the previous
// view) into device objects; the host calls the engine's draw plug-in while it presents, and the
// plug-in draws the mirror.
#include "interfaces/render_device.h"
#include "vesperkit/render/dx/dx_sprite_set.h"
#include "vesperkit/sprites/sprite_manager.h"
#include "vesperkit/transitions/dx/dx_transition_manager.h"

class CDXView {
public:
    CDXView() = default;
    ~CDXView() { Leave(); }
    CDXView(const CDXView&) = delete;
    CDXView& operator=(const CDXView&) = delete;

    // Starts mirroring the scene of a screen of width x height; takes over the device's reference.
    void Enter(CSpriteManager* scene, int width, int height, IDirect3DDevice9* device);
    // Empties both sets, ends any transition and lets its targets go, and lets the device go.
    void Leave();

    // This frame's mirror; failures are shown and leave the view unbuilt, so the draw clears to
    // black.
    bool Build(bool power_of_two);
    // Onto the device's current render target; false when the device refused something.
    bool Draw();

    // The device is lost: every device object of the view goes, and the device itself, whatever
    // step fails. false when one failed.
    bool DeviceLost();
    // The device is back: takes over its reference and makes every object again.
    bool DeviceReset(IDirect3DDevice9* device);

    // A plug-in taken off every sprite: the mirrors let it go too.
    void forget_plugin(IDXPlugin* plugin) {
        current_.forget_plugin(plugin);
        previous_.forget_plugin(plugin);
    }

    IDirect3DDevice9* device() const { return device_; }
    CDXTransitionManager& transitions() { return transitions_; }
    bool entered() const { return scene_ != nullptr; }
    bool built() const { return built_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const CDXSpriteSet& current() const { return current_; }
    const CDXSpriteSet& previous() const { return previous_; }

private:
    void set_device(IDirect3DDevice9* device);
    void unbind_device_objects();
    bool render_into(CDXRenderTarget& target, const CDXSpriteSet& set, CDXDrawContext& context);

    // The host's device: one per process, as the host lends only one. Null when there is none or
    // while it is lost.
    IDirect3DDevice9* device_ = nullptr;
    CSpriteManager* scene_ = nullptr;
    bool built_ = false;
    bool power_of_two_ = false;  // of the last build, for textures made again after a reset
    int width_ = 0, height_ = 0;
    CDXSpriteSet current_, previous_;
    CDXTransitionManager transitions_;
};
