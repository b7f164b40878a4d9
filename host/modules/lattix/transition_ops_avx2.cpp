// The constant blend eight pixels a step in 16-bit lanes, for processors with AVX2; everything
// else of the transition primitives is the SSE2 and running-sum set. Same rounding as the
// reference: each product divided by 255 and rounded on its own.
#include <immintrin.h>

#include "transition_ops.h"

namespace host::graph {
namespace {

void blend_constant_row(uint8_t* d, const uint8_t* s, int n, int a) {
    const __m256i zero = _mm256_setzero_si256(), k128 = _mm256_set1_epi16(128);
    const __m256i fourth = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i as = _mm256_set1_epi16(int16_t(a)), ad = _mm256_set1_epi16(int16_t(255 - a));
    auto div255 = [&](__m256i v) {
        v = _mm256_add_epi16(v, k128);
        return _mm256_srli_epi16(_mm256_add_epi16(v, _mm256_srli_epi16(v, 8)), 8);
    };
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + 4 * i));
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * i));
        const __m256i lo = _mm256_add_epi16(div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(sv, zero), as)),
                                            div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dv, zero), ad)));
        const __m256i hi = _mm256_add_epi16(div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(sv, zero), as)),
                                            div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dv, zero), ad)));
        // Unpack and pack work within each 128-bit half, so the pixels come back in their order.
        const __m256i result = _mm256_packus_epi16(lo, hi);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 4 * i),
                            _mm256_or_si256(_mm256_andnot_si256(fourth, result), _mm256_and_si256(fourth, dv)));
    }
    if (i < n) fast_transition_ops().blend_constant(d + 4 * i, s + 4 * i, n - i, a);
}

}  // namespace

const TransitionOps& avx2_transition_ops() {
    static const TransitionOps ops = [] {
        TransitionOps o = fast_transition_ops();
        o.blend_constant = blend_constant_row;
        return o;
    }();
    return ops;
}

}  // namespace host::graph
