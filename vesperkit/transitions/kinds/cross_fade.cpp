// The plain cross-fade (1-5 and the numbers without a kind of their own) and the zooming one (48).
#include "vesperkit/transitions/detail/kinds.h"
#include "vesperkit/transitions/detail/numeric.h"

using namespace vesperkit::transitions;

void CTransitionCrossFade::draw(const Frame& f, float rate) {
    graph()->CopyPixels(f.destination, 0, 0, f.old_scene, 0, 0, f.width, f.height);
    graph()->BlendConstant(f.destination, 0, 0, f.new_scene, 0, 0, f.width, f.height, trunc_int(rate * 255.0));
}

// The old scene's centre grows to fill the screen by r^2 while the new scene fades in over it.
void CTransitionZoomInCrossFade::draw(const Frame& f, float rate) {
    const float q = rate * rate;
    const float w = float(f.width), h = float(f.height);
    float sw = w - q * w, sh = h - q * h;
    // At least one source pixel; a NaN size becomes one too.
    if (!(sw >= 1.0f)) sw = 1.0f;
    if (!(sh >= 1.0f)) sh = 1.0f;
    graph()->StretchCopy(f.destination, 0, 0, f.width, f.height, f.old_scene, (w - sw) / 2, (h - sh) / 2, sw, sh);
    graph()->BlendConstant(f.destination, 0, 0, f.new_scene, 0, 0, f.width, f.height, trunc_int(rate * 255.0));
}
