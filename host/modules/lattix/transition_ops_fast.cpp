// The transition primitives in bulk: whole-row moves for copies and stretches, SSE2 for the constant
// blend (four pixels a step in 16-bit lanes, each product rounded on its own as the reference does),
// and running sums for the blurs, so that their cost does not grow with the strength. The division
// of a sum by its count is a multiplication by a 40-bit reciprocal, exact while numerator times count
// stays below 2^40, that is for counts below 65536; the caller keeps longer lines on the reference.
#include <emmintrin.h>

#include <cstring>
#include <vector>

#include "blend.h"
#include "transition_ops.h"

namespace host::graph {
namespace {

void copy_block(PixelBlock d, ConstPixelBlock s, int w, int h) {
    for (int y = 0; y < h; ++y) std::memcpy(d.row(y), s.row(y), size_t(w) * 4);
}

const __m128i kZero = _mm_setzero_si128();
const __m128i k128 = _mm_set1_epi16(128);
const __m128i kFourthBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));

inline __m128i div255_epu16(__m128i v) {
    v = _mm_add_epi16(v, k128);
    return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
}

void blend_constant_row(uint8_t* d, const uint8_t* s, int n, int a) {
    const __m128i as = _mm_set1_epi16(int16_t(a)), ad = _mm_set1_epi16(int16_t(255 - a));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * i));
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
        const __m128i lo = _mm_add_epi16(div255_epu16(_mm_mullo_epi16(_mm_unpacklo_epi8(sv, kZero), as)),
                                         div255_epu16(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, kZero), ad)));
        const __m128i hi = _mm_add_epi16(div255_epu16(_mm_mullo_epi16(_mm_unpackhi_epi8(sv, kZero), as)),
                                         div255_epu16(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, kZero), ad)));
        const __m128i result = _mm_packus_epi16(lo, hi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i),
                         _mm_or_si128(_mm_andnot_si128(kFourthBytes, result), _mm_and_si128(kFourthBytes, dv)));
    }
    if (i < n) reference_transition_ops().blend_constant(d + 4 * i, s + 4 * i, n - i, a);
}

void stretch_block(PixelBlock d, ConstPixelBlock s, const int* columns, const int* rows, int w, int h) {
    for (int y = 0; y < h; ++y) {
        uint8_t* to = d.row(y);
        // A magnified row repeats the one above it.
        if (y > 0 && rows[y] == rows[y - 1]) {
            std::memcpy(to, d.row(y - 1), size_t(w) * 4);
            continue;
        }
        const uint32_t* from = reinterpret_cast<const uint32_t*>(s.row(rows[y]));
        for (int x = 0; x < w; ++x) std::memcpy(to + 4 * x, from + columns[x], 4);
    }
}

// Reciprocals m[c] = floor(2^40 / c) + 1 for every count a window of radius k can hold.
std::vector<uint64_t> reciprocals(int k) {
    std::vector<uint64_t> m(size_t(2) * size_t(k) + 2);
    for (size_t c = 1; c < m.size(); ++c) m[c] = (uint64_t(1) << 40) / c + 1;
    return m;
}
inline uint8_t rounded_mean(uint32_t sum, uint32_t count, const uint64_t* m) {
    return uint8_t(((sum + count / 2) * m[count]) >> 40);
}

void blur_horizontal_block(PixelBlock d, ConstPixelBlock s, int w, int h, int k) {
    const std::vector<uint64_t> m = reciprocals(k);
    for (int y = 0; y < h; ++y) {
        const uint8_t* from = s.row(y);
        uint8_t* to = d.row(y);
        uint32_t sum[3] = {0, 0, 0};
        // The window of pixel 0 is 0..min(k, w - 1); it then slides one pixel a step.
        const int first_hi = k < w ? k : w - 1;
        for (int i = 0; i <= first_hi; ++i)
            for (int c = 0; c < 3; ++c) sum[c] += from[i * 4 + c];
        for (int x = 0; x < w; ++x) {
            const int lo = x - k < 0 ? 0 : x - k, hi = x + k >= w ? w - 1 : x + k;
            const uint32_t count = uint32_t(hi - lo + 1);
            for (int c = 0; c < 3; ++c) to[x * 4 + c] = rounded_mean(sum[c], count, m.data());
            if (x + k + 1 < w)
                for (int c = 0; c < 3; ++c) sum[c] += from[(x + k + 1) * 4 + c];
            if (x - k >= 0)
                for (int c = 0; c < 3; ++c) sum[c] -= from[(x - k) * 4 + c];
        }
    }
}

void blur_vertical_block(PixelBlock d, ConstPixelBlock s, int w, int h, int k) {
    const std::vector<uint64_t> m = reciprocals(k);
    // One running sum per colour byte of the row, moved down a row at a time so memory is read in
    // order.
    std::vector<uint32_t> sum(size_t(w) * 3, 0);
    const int first_hi = k < h ? k : h - 1;
    for (int i = 0; i <= first_hi; ++i)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) sum[size_t(x) * 3 + c] += s.row(i)[x * 4 + c];
    for (int y = 0; y < h; ++y) {
        const int lo = y - k < 0 ? 0 : y - k, hi = y + k >= h ? h - 1 : y + k;
        const uint32_t count = uint32_t(hi - lo + 1);
        uint8_t* to = d.row(y);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) to[x * 4 + c] = rounded_mean(sum[size_t(x) * 3 + c], count, m.data());
        if (y + k + 1 < h) {
            const uint8_t* in = s.row(y + k + 1);
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c) sum[size_t(x) * 3 + c] += in[x * 4 + c];
        }
        if (y - k >= 0) {
            const uint8_t* out = s.row(y - k);
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c) sum[size_t(x) * 3 + c] -= out[x * 4 + c];
        }
    }
}

}  // namespace

const TransitionOps& fast_transition_ops() {
    static constexpr TransitionOps ops{copy_block, blend_constant_row, stretch_block, blur_horizontal_block,
                                       blur_vertical_block};
    return ops;
}

}  // namespace host::graph
