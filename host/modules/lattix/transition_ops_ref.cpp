// The transition primitives one pixel at a time: these define the bytes every fast path must give.
#include "blend.h"
#include "transition_ops.h"

namespace host::graph {
namespace {

// Copies byte by byte, all four bytes of each pixel including the fourth, so it defines what the
// row-wise memcpy of the fast copy must give.
void copy_block(PixelBlock d, ConstPixelBlock s, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 4; ++x) d.row(y)[x] = s.row(y)[x];
}

// Each product goes through div255 on its own before the two are added, which the SSE2 and AVX2
// rows copy lane by lane; c stops at 3, so the fourth byte keeps its value.
void blend_constant_row(uint8_t* d, const uint8_t* s, int n, int a) {
    for (int i = 0; i < n; ++i, d += 4, s += 4)
        for (int c = 0; c < 3; ++c) d[c] = uint8_t(div255(a * s[c]) + div255((255 - a) * d[c]));
}

// Columns and rows arrive already clamped to the source, so every read here stays in bounds.
void stretch_block(PixelBlock d, ConstPixelBlock s, const int* columns, const int* rows, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) d.row(y)[x * 4 + c] = s.row(rows[y])[columns[x] * 4 + c];
}

// The rounded mean of the colour byte c over positions lo..hi of a line, read through `at`.
template <class At>
uint8_t mean(At at, int lo, int hi, int c) {
    int sum = 0;
    for (int i = lo; i <= hi; ++i) sum += at(i)[c];
    const int count = hi - lo + 1;
    // Adding count / 2 rounds halves up: a sum of 5 over 2 pixels gives (5 + 1) / 2 = 3.
    return uint8_t((sum + count / 2) / count);
}

void blur_horizontal_block(PixelBlock d, ConstPixelBlock s, int w, int h, int k) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The window is cut at the line's ends, so edge pixels average fewer bytes: with w =
            // 5, k = 2 and x = 0 it spans 0..2, a count of 3.
            const int lo = x - k < 0 ? 0 : x - k, hi = x + k >= w ? w - 1 : x + k;
            for (int c = 0; c < 3; ++c)
                d.row(y)[x * 4 + c] = mean([&](int i) { return s.row(y) + i * 4; }, lo, hi, c);
        }
}

void blur_vertical_block(PixelBlock d, ConstPixelBlock s, int w, int h, int k) {
    for (int y = 0; y < h; ++y) {
        const int lo = y - k < 0 ? 0 : y - k, hi = y + k >= h ? h - 1 : y + k;
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                d.row(y)[x * 4 + c] = mean([&](int i) { return s.row(i) + x * 4; }, lo, hi, c);
    }
}

}  // namespace

const TransitionOps& reference_transition_ops() {
    // The entries follow TransitionOps' field order: copy, blend_constant, stretch, then the two
    // blurs.
    static constexpr TransitionOps ops{copy_block, blend_constant_row, stretch_block, blur_horizontal_block,
                                       blur_vertical_block};
    return ops;
}

}  // namespace host::graph
