// The card flip about the vertical (25, 26) or horizontal (28, 29) axis: the screen turns like a
// card, its near edge growing and its far edge shrinking in perspective, the front scene showing
// until it is edge-on and the back scene after. Written for the vertical axis; the horizontal one
// walks the same code with rows and columns exchanged.
#include <cmath>

#include "vesperkit/transitions/detail/kinds.h"
#include "vesperkit/transitions/detail/numeric.h"

using namespace vesperkit::transitions;

namespace {

// A surface seen along one axis: `line` steps between the card's columns, `along` along one.
struct Axis {
    uint8_t* base;
    ptrdiff_t line, along;
    uint8_t* at(int64_t i, int64_t j) const { return base + i * line + j * along; }
};

// 8.8 fixed point of a positive float: whole part times 256 plus 256 times the fraction, each
// truncated.
int64_t fixed_8_8(float v) {
    const int whole = trunc_int(v);
    return int64_t(whole) * 256 + trunc_int(256 * (v - float(whole)));
}

const uint8_t kBlack[3] = {0, 0, 0};

// count: the card's columns (the screen's width for the vertical axis); span: the screen's extent
// along a column.
void flip(Axis to, Axis front, Axis back, int64_t count, int64_t span, float degrees) {
    const float radians = degrees * kPi / 180.0f;
    const float c = std::cos(radians), sn = std::sin(radians);
    int64_t p = trunc_int(c * float(count));
    const int64_t e1 = trunc_int(2 * span / (sn + 2.0)), e2 = 2 * span - e1;
    const Axis source = p >= 0 ? front : back;
    const int64_t first = p >= 0 ? e2 : e1, last = p >= 0 ? e1 : e2;
    if (p < 0) p = -p;
    if (p > count) p = count;
    const int64_t x0 = (count - p) / 2;
    auto black = [&](int64_t i, int64_t from, int64_t to_end) {
        for (int64_t j = from; j < to_end; ++j) put_colour(to.at(i, j), kBlack);
    };
    for (int64_t i = 0; i < x0; ++i) black(i, 0, span);
    for (int64_t i = 0; i < p; ++i) {
        const int64_t x = x0 + i;
        const int64_t h = ((i * (last - first)) / p + first) & ~int64_t(1);
        const int64_t u = (i * count) / p;
        // A column of no height shows nothing of the card.
        if (h <= 0) {
            black(x, 0, span);
            continue;
        }
        const int64_t step = fixed_8_8(float(span) / float(h));
        if (h <= span) {
            const int64_t margin = (span - h) / 2;
            black(x, 0, margin);
            for (int64_t j = 0, acc = 0; j < h; ++j, acc += step)
                put_colour(to.at(x, margin + j), source.at(u, clamp64(acc >> 8, 0, span - 1)));
            black(x, margin + h, span);
        } else {
            int64_t acc = fixed_8_8(float((h - span) / 2) * float(span) / float(h));
            for (int64_t j = 0; j < span; ++j, acc += step)
                put_colour(to.at(x, j), source.at(u, clamp64(acc >> 8, 0, span - 1)));
        }
    }
    for (int64_t i = x0 + p; i < count; ++i) black(i, 0, span);
}

}  // namespace

void CTransitionCardFlip::draw(const Frame& f, float rate) {
    // Forward turns the old scene away to show the new one; otherwise the new one is the front,
    // starting from the back side, so the card turns the other way.
    const float degrees = forward_ ? rate * 180 : 180 - rate * 180;
    const Pixels& front = forward_ ? f.prev : f.next;
    const Pixels& back = forward_ ? f.next : f.prev;
    auto axis = [&](const Pixels& p) {
        return vertical_axis_ ? Axis{p.base, 4, p.pitch} : Axis{p.base, p.pitch, 4};
    };
    if (vertical_axis_)
        flip(axis(f.to), axis(front), axis(back), f.width, f.height, degrees);
    else
        flip(axis(f.to), axis(front), axis(back), f.height, f.width, degrees);
}
