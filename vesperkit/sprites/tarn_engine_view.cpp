// The facade's view modes: the software composition (mode 0) or the Direct3D view (mode 1), which
// draws the scene through the host's device while the host presents.
#include "platform/cp932_literal.h"
#include "vesperkit/base/allocate.h"
#include "vesperkit/base/error_message.h"
#include "vesperkit/sprites/tarn_engine.h"

using namespace platform::literals;

namespace {
constexpr int kSoftwareView = 0;
constexpr int kDirect3DView = 1;
}  // namespace

bool CTarnEngine::SetViewMode(int mode) {
    if (mode == view_mode_) return true;
    if (mode != kSoftwareView && mode != kDirect3DView) return false;
    if (view_mode_ == kDirect3DView) leave_direct3d();
    if (mode == kDirect3DView && !enter_direct3d()) {
        view_mode_ = kSoftwareView;
        return false;
    }
    view_mode_ = mode;
    return true;
}

bool CTarnEngine::enter_direct3d() {
    leave_direct3d();
    if (!main_surface_) return false;
    dx_plugin_ = vesperkit::allocate<CDXPlugin>("CDXPlugin", &dx_view_, hostcore_);
    if (!dx_plugin_) return false;
    if (dx_plugin_->Register(&sprites_, main_surface_->GetWidth(), main_surface_->GetHeight())) return true;
    leave_direct3d();
    return false;
}

void CTarnEngine::leave_direct3d() {
    // The plug-in's last release detaches it: the host forgets it and the view is torn down.
    if (dx_plugin_) dx_plugin_->Release();
    dx_plugin_ = nullptr;
    dx_view_.Leave();
}

bool CTarnEngine::present_direct3d() {
    main_surface_->Present(0, 0, dx_view_.width(), dx_view_.height());
    return !after_present_ || after_present_->OnPresented();
}

bool CTarnEngine::draw_direct3d_frame() {
    frame_rate_.count_frame();
    bool ok = dx_view_.Build(use_power2_texture_);
    if (!ok) {
        ShowPlainMessageBox("%s", "Direct3Dビューの構築に失敗しました"_cp932);
    } else if (!present_direct3d()) {
        ok = false;
    } else if (keep_previous_view_ && !sprites_.take_snapshot()) {
        ShowPlainMessageBox("%s", "バックシーンの作成に失敗しました"_cp932);
        ok = false;
    }
    if (!ok) ShowPlainMessageBox("%s", "Direct3Dによる描画に失敗しました"_cp932);
    return ok;
}
