// The blinds (7 rows, 8 columns, 9 both): cells of 16 pixels ahead of a moving front show stripes of
// the new scene, 15 pixels wide next to the front down to 1 pixel fifteen cells ahead; everything
// behind the front is new.
#include <algorithm>

#include "vesperkit/transitions/detail/kinds.h"
#include "vesperkit/transitions/detail/numeric.h"

using namespace vesperkit::transitions;

namespace {

// Calls reveal(first, count) for every strip of the axis that shows the new scene.
template <class Reveal>
void stripes(int64_t extent, float rate, Reveal reveal) {
    int64_t p = trunc_int(float(extent + 224) * rate);
    p = ((p + 15) & ~int64_t(15)) - 224;
    for (int64_t k = 0; k < 15; ++k) {
        const int64_t at = p + 16 * k;
        if (at >= 0 && at < extent) reveal(at, std::min(15 - k, extent - at));
    }
    if (p > 0) reveal(0, std::min(p, extent));
}

}  // namespace

void CTransitionBlind::draw(const Frame& f, float rate) {
    IGraph3* g = graph();
    g->CopyPixels(f.destination, 0, 0, f.old_scene, 0, 0, f.width, f.height);
    if (columns_)
        stripes(f.width, rate, [&](int64_t x, int64_t n) {
            g->CopyPixels(f.destination, int(x), 0, f.new_scene, int(x), 0, int(n), f.height);
        });
    if (rows_)
        stripes(f.height, rate, [&](int64_t y, int64_t n) {
            g->CopyPixels(f.destination, 0, int(y), f.new_scene, 0, int(y), f.width, int(n));
        });
}
