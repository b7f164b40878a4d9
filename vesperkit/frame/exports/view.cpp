// Exports of the view settings: which back end draws, the kept previous view, the offset of the
// software-drawn scene and the texture sizes of the Direct3D view. None of them reports.
#include "vesperkit/exports.h"
#include "vesperkit/frame/started_root.h"

using vesperkit::frame::with_started_root;

int DX_GetUsePower2Texture() {
    return with_started_root(0, [](CTARN& root) { return root.engine()->GetUsePower2Texture() ? 1 : 0; });
}

void DX_SetUsePower2Texture(int on) {
    with_started_root([&](CTARN& root) { root.engine()->SetUsePower2Texture(on != 0); });
}

int VIEW_SetMode(int mode) {
    return with_started_root(0, [&](CTARN& root) { return root.engine()->SetViewMode(mode) ? 1 : 0; });
}

int VIEW_GetMode() {
    return with_started_root(0, [](CTARN& root) { return root.engine()->GetViewMode(); });
}

void VIEW_SetOffsetPos(int x, int y) {
    with_started_root([&](CTARN& root) { root.engine()->set_view_offset(x, y); });
}

int KeepPreviousView_SetMode(int on) {
    return with_started_root(0, [&](CTARN& root) {
        root.engine()->set_keep_previous_view(on != 0);
        return 1;
    });
}

int KeepPreviousView_GetMode() {
    return with_started_root(0, [](CTARN& root) { return root.engine()->keep_previous_view() ? 1 : 0; });
}
