// The facade's transitions: the view mode picks the manager. Mode 0 draws in software from the kept
// previous view to the current scene; mode 1 renders both scenes through the device and lets the
// device transition draw them while the host presents.
#include "vesperkit/sprites/tarn_engine.h"
#include "vesperkit/transitions/software_frame.h"

namespace {
constexpr int kSoftwareView = 0;
constexpr int kDirect3DView = 1;
}  // namespace

bool CTarnEngine::TransBegin(int number) {
    if (view_mode_ == kDirect3DView) {
        const int level = dx_plugin_ ? dx_plugin_->multisample_level() : 0;
        return dx_view_.transitions().Begin(dx_view_.device(), number, level, dx_view_.width(), dx_view_.height());
    }
    if (view_mode_ != kSoftwareView) return false;
    return transitions_.Begin(number);
}

bool CTarnEngine::TransUpdate(float rate) {
    if (view_mode_ == kDirect3DView) {
        // Nothing runs: no frame is drawn and the answer says so.
        if (!dx_view_.transitions().running()) return false;
        frame_rate_.count_frame();
        if (!dx_view_.Build(use_power2_texture_)) return false;
        dx_view_.transitions().set_rate(rate);
        return present_direct3d();
    }
    if (view_mode_ != kSoftwareView) return false;
    frame_rate_.count_frame();
    const vesperkit::transitions::SceneSources sources{graph_,          drawer_,
                                                       main_surface_,   after_present_,
                                                       &sprites_.scene(), &sprites_.snapshot(),
                                                       view_x_,         view_y_};
    return vesperkit::transitions::draw_transition_frame(transitions_, sources, rate, fill_);
}

bool CTarnEngine::TransEnd() {
    if (view_mode_ == kDirect3DView) {
        if (!dx_view_.transitions().End()) return false;
        return DrawFrame();
    }
    if (view_mode_ != kSoftwareView) return false;
    if (!transitions_.End()) return false;
    // The new scene as an ordinary frame, which also takes the next previous view.
    return DrawFrame();
}
