// The push with stretching (43 from the left, 44 from the right): the new scene is squeezed in from
// one edge while the old one is squeezed toward the other.
#include "vesperkit/transitions/detail/kinds.h"
#include "vesperkit/transitions/detail/numeric.h"

using namespace vesperkit::transitions;

void CTransitionStretchLR::draw(const Frame& f, float rate) {
    const float r = from_right_ ? 1 - rate : rate;
    const int64_t x = clamp64(trunc_int(float(f.width) * r), 0, f.width);
    ISurface* left = from_right_ ? f.old_scene : f.new_scene;
    ISurface* right = from_right_ ? f.new_scene : f.old_scene;
    const float w = float(f.width), h = float(f.height);
    if (x > 0) graph()->StretchCopy(f.destination, 0, 0, int(x), f.height, left, 0, 0, w, h);
    if (f.width - x > 0) graph()->StretchCopy(f.destination, int(x), 0, int(f.width - x), f.height, right, 0, 0, w, h);
}
