// The rows on AVX2: 16-bit lanes, four pixels to a register. Each 128-bit half works as the SSE2
// rows do, so unpacking and packing keep the pixels' order.
#include <immintrin.h>

#include <type_traits>

#include "rows_detail.h"

namespace host::device::soft {
namespace {

// round(x / 255) for x up to 255 * 255, as the SSE2 rows and the reference round: with y = x + 128,
// (y * 257) >> 16 is (y + (y >> 8)) >> 8, one multiplication in place of two shifts and an add.
inline __m256i div255(__m256i x) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

template <Source kColor, Source kAlpha, bool kOver>
inline __m256i shade_four(__m256i texel, __m256i diffuse, __m256i dest, __m256i color_lanes) {
    __m256i color = texel, alpha = texel;
    if constexpr (kColor == Source::kDiffuse) color = diffuse;
    if constexpr (kColor == Source::kModulate) color = div255(_mm256_mullo_epi16(texel, diffuse));
    if constexpr (kAlpha == Source::kDiffuse) alpha = diffuse;
    if constexpr (kAlpha == Source::kModulate) alpha = div255(_mm256_mullo_epi16(texel, diffuse));
    __m256i out = _mm256_or_si256(_mm256_and_si256(color_lanes, color), _mm256_andnot_si256(color_lanes, alpha));
    if constexpr (kOver) {
        __m256i a = _mm256_shufflelo_epi16(out, _MM_SHUFFLE(3, 3, 3, 3));
        a = _mm256_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
        const __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
        out = div255(_mm256_add_epi16(_mm256_mullo_epi16(out, a), _mm256_mullo_epi16(dest, ia)));
    }
    return out;
}

template <Source kColor, Source kAlpha, bool kOver>
struct Row {
    static void run(uint32_t* dst, const uint32_t* src, int n, uint32_t diffuse, uint32_t alpha_or);
};

template <Source kColor, Source kAlpha, bool kOver>
void Row<kColor, kAlpha, kOver>::run(uint32_t* dst, const uint32_t* src, int n, uint32_t diffuse, uint32_t alpha_or) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i d = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(diffuse)), zero);
    const __m256i color_lanes = _mm256_set_epi16(0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1);
    const __m256i alpha_or8 = _mm256_set1_epi32(int(alpha_or));
    const __m256i alpha_mask = _mm256_set1_epi32(int(0xFF000000u));
    // Eight pixels; when kTail, mask selects the row's last few, and nothing past them is touched.
    auto load = [](const uint32_t* p, __m256i mask, auto tail) {
        if constexpr (decltype(tail)::value) return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), mask);
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    };
    auto store = [](uint32_t* p, __m256i mask, __m256i v, auto tail) {
        if constexpr (decltype(tail)::value) _mm256_maskstore_epi32(reinterpret_cast<int*>(p), mask, v);
        else _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
    };
    auto eight = [&](const uint32_t* from, uint32_t* to, __m256i mask, auto tail) {
        const __m256i t = _mm256_or_si256(load(from, mask, tail), alpha_or8);
        if constexpr (kOver && kAlpha != Source::kDiffuse) {
            // A texel alpha of 0 makes the stage alpha 0, which leaves the destination as it is:
            // round(d * 255 / 255) = d.
            const __m256i ta = _mm256_and_si256(t, alpha_mask);
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(ta, zero)) == -1) return;
            // Opaque texels taken as they are replace the destination: round(t * 255 / 255) = t.
            if constexpr (kColor == Source::kTexture && kAlpha == Source::kTexture)
                if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(ta, alpha_mask)) == -1) {
                    store(to, mask, t, tail);
                    return;
                }
        }
        const __m256i old = kOver ? load(to, mask, tail) : zero;
        const __m256i lo = shade_four<kColor, kAlpha, kOver>(_mm256_unpacklo_epi8(t, zero), d,
                                                             _mm256_unpacklo_epi8(old, zero), color_lanes);
        const __m256i hi = shade_four<kColor, kAlpha, kOver>(_mm256_unpackhi_epi8(t, zero), d,
                                                             _mm256_unpackhi_epi8(old, zero), color_lanes);
        store(to, mask, _mm256_packus_epi16(lo, hi), tail);
    };
    int i = 0;
    for (; i + 8 <= n; i += 8) eight(src + i, dst + i, zero, std::false_type{});
    if (i < n) {
        const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        eight(src + i, dst + i, _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), lane), std::true_type{});
    }
}

}  // namespace

FastRow avx2_row(Source color, Source alpha, bool over) {
    return pick_row<Row>(color, alpha, over);
}

}  // namespace host::device::soft
