// The facade's transitions: the view mode picks the manager. Mode 0 draws in software from the kept
// previous view to the current scene; the Direct3D view's manager takes mode 1 once it exists.
#include "vesperkit/sprites/tarn_engine.h"
#include "vesperkit/transitions/software_frame.h"

namespace {
constexpr int kSoftwareView = 0;
}  // namespace

bool CTarnEngine::TransBegin(int number) {
    if (view_mode_ != kSoftwareView) return false;
    return transitions_.Begin(number);
}

bool CTarnEngine::TransUpdate(float rate) {
    if (view_mode_ != kSoftwareView) return false;
    frame_rate_.count_frame();
    const vesperkit::transitions::SceneSources sources{graph_,          drawer_,
                                                       main_surface_,   after_present_,
                                                       &sprites_.scene(), &sprites_.snapshot(),
                                                       view_x_,         view_y_};
    return vesperkit::transitions::draw_transition_frame(transitions_, sources, rate, fill_);
}

bool CTarnEngine::TransEnd() {
    if (view_mode_ != kSoftwareView) return false;
    if (!transitions_.End()) return false;
    // The new scene as an ordinary frame, which also takes the next previous view.
    return DrawFrame();
}
