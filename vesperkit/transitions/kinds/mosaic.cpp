// The mosaic cross-fade (6): square blocks of one colour, largest halfway, the grid centred on the
// screen; each block takes the mixed colour of its top-left pixel.
#include <algorithm>

#include "vesperkit/transitions/detail/kinds.h"
#include "vesperkit/transitions/detail/numeric.h"

using namespace vesperkit::transitions;

void CTransitionCrossFadeMosaic::draw(const Frame& f, float rate) {
    const float t = rate < 0.5f ? rate : 1.0f - rate;
    // Odd block sizes from 1 at the ends to 97 halfway; rates outside 0-1 keep single pixels.
    const int n = std::max(0, trunc_int(t * 96.0 * 2));
    const int64_t s = (n & ~1) + 1;
    const int a = byte_level(trunc_int(rate * 255.0));
    const uint8_t *with_new = table().row(a), *with_old = table().row(255 - a);
    const int64_t column_rest = (f.width / 2) % s, row_rest = (f.height / 2) % s;
    // Every row of blocks down to the last screen row, then stop.
    for (int64_t y = 0, first_row = 1; y < f.height; first_row = 0) {
        const int64_t h = std::min(first_row && row_rest ? row_rest : s, f.height - y);
        for (int64_t x = 0, first_column = 1; x < f.width; first_column = 0) {
            const int64_t w = std::min(first_column && column_rest ? column_rest : s, f.width - x);
            const uint8_t *n_px = f.next.at(x, y), *o_px = f.prev.at(x, y);
            uint8_t colour[3];
            for (int c = 0; c < 3; ++c) colour[c] = uint8_t(with_new[n_px[c]] + with_old[o_px[c]]);
            for (int64_t by = y; by < y + h; ++by)
                for (int64_t bx = x; bx < x + w; ++bx) put_colour(f.to.at(bx, by), colour);
            x += w;
        }
        y += h;
    }
}
