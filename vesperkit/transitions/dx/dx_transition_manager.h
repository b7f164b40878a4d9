#pragma once
// The device transitions of the Direct3D view: idle, or running one transition between Begin and
// End. The two scene targets are made on the first Begin and again when the multisample level
// changes; the view renders the scenes into them and then lets the transition draw.
#include <memory>

#include "vesperkit/render/dx/dx_render_target.h"
#include "vesperkit/transitions/dx/dx_transition_type.h"

class CDXTransitionManager {
public:
    CDXTransitionManager() = default;
    ~CDXTransitionManager() { Release(); }
    CDXTransitionManager(const CDXTransitionManager&) = delete;
    CDXTransitionManager& operator=(const CDXTransitionManager&) = delete;

    // Fails while one runs (that one goes on untouched), for a number without a device kind, when
    // the targets cannot be made or the kind's Begin fails.
    bool Begin(IDirect3DDevice9* device, int number, int multisample_level, int width, int height);
    // Fails when idle; otherwise the transition goes whatever its End answers.
    bool End();
    void set_rate(float rate) { rate_ = rate; }
    float rate() const { return rate_; }
    bool running() const { return running_; }

    CDXRenderTarget& old_scene() { return old_target_; }
    CDXRenderTarget& new_scene() { return new_target_; }
    // The running transition from the two targets onto the bound render target.
    bool Draw(CDXDrawContext& context);

    // Ends any running transition and lets the targets go.
    void Release();
    bool DeviceLost();
    bool DeviceReset(IDirect3DDevice9* device);

private:
    bool prepared_ = false;
    int multisample_level_ = 0;
    CDXRenderTarget new_target_, old_target_;
    bool running_ = false;
    std::unique_ptr<CDXTransitionType> current_;
    float rate_ = 0.0f;
    int width_ = 0, height_ = 0;
};
