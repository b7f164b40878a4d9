/*
 * Keeps two scene render targets and at most one device transition kind, which it runs between
 * Begin and End. Begin remakes both targets only when they are not prepared or when the
 * multisample level, width or height differ from the stored ones, then builds the kind for the
 * number and begins it at the stored size. Draw passes both target textures and the current rate
 * to that kind. End and Release end the kind, and Release also lets the targets go. Device loss
 * and reset are passed on to both targets and to the kind.
 */
#include "vesperkit/transitions/dx/dx_transition_manager.h"

bool CDXTransitionManager::Begin(IDirect3DDevice9* device, int number, int multisample_level, int width,
                                 int height) {
    // Checked before the targets are touched: preparing them again would end the running one.
    if (running_ || current_) return false;
    if (!device) return false;
    if (!prepared_ || multisample_level != multisample_level_ || width != width_ || height != height_) {
        // Nothing is running at this point, so this only drops the old targets and clears
        // prepared_; any failure below leaves the manager unprepared.
        Release();
        const dx::MultiSampleType type = multisample_type(device, multisample_level);
        if (!new_target_.create(device, width, height, type) || !old_target_.create(device, width, height, type)) {
            // Undoes a half-made pair so that no target is left made while prepared_ is false.
            Release();
            return false;
        }
        width_ = width, height_ = height;
        multisample_level_ = multisample_level;
        prepared_ = true;
    }
    // Held in a unique_ptr so a kind whose Begin fails is deleted, and current_ stays empty.
    std::unique_ptr<CDXTransitionType> made(vesperkit::transitions::create_dx_transition(number));
    if (!made || !made->Begin(device, width_, height_)) return false;
    current_ = std::move(made);
    // Each transition starts from rate 0 until set_rate is called.
    rate_ = 0.0f;
    running_ = true;
    return true;
}

bool CDXTransitionManager::End() {
    if (!running_) return false;
    // With no kind, End counts as success; either way the manager is idle afterwards.
    const bool ended = current_ ? current_->End() : true;
    current_.reset();
    running_ = false;
    return ended;
}

bool CDXTransitionManager::Draw(CDXDrawContext& context) {
    if (!running_ || !current_ || !new_target_.texture() || !old_target_.texture()) return false;
    return current_->Draw(new_target_.texture(), old_target_.texture(), context, rate_);
}

void CDXTransitionManager::Release() {
    if (current_) current_->End();
    current_.reset();
    running_ = false;
    new_target_.release();
    old_target_.release();
    prepared_ = false;
    width_ = height_ = 0;
}

bool CDXTransitionManager::DeviceLost() {
    new_target_.device_lost();
    old_target_.device_lost();
    return current_ ? current_->ReleaseDeviceObjects() : true;
}

bool CDXTransitionManager::DeviceReset(IDirect3DDevice9* device) {
    const bool new_ok = new_target_.device_reset(device);
    // Both targets are always reset: new_ok is computed first, and old_target_ is called before
    // the && can short-circuit.
    const bool targets = old_target_.device_reset(device) && new_ok;
    const bool kind = current_ ? current_->RecreateDeviceObjects(device) : true;
    return targets && kind;
}
