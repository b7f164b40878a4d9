// The rows on AVX2: 16-bit lanes, four pixels to a register. Each 128-bit half works as the SSE2
// rows do, so unpacking and packing keep the pixels' order.
#include <immintrin.h>

#include <cstring>

#include "rows_detail.h"

namespace host::device::soft {
namespace {

// round(x / 255) for x up to 255 * 255, as the SSE2 rows and the reference round.
inline __m256i div255(__m256i x) {
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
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
    auto eight = [&](const uint32_t* from, uint32_t* to) {
        const __m256i t = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)), alpha_or8);
        const __m256i old = kOver ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to)) : zero;
        const __m256i lo = shade_four<kColor, kAlpha, kOver>(_mm256_unpacklo_epi8(t, zero), d,
                                                             _mm256_unpacklo_epi8(old, zero), color_lanes);
        const __m256i hi = shade_four<kColor, kAlpha, kOver>(_mm256_unpackhi_epi8(t, zero), d,
                                                             _mm256_unpackhi_epi8(old, zero), color_lanes);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_packus_epi16(lo, hi));
    };
    int i = 0;
    for (; i + 8 <= n; i += 8) eight(src + i, dst + i);
    if (i < n) {
        // The last few pixels through a scratch block, so nothing past the row is read or written.
        uint32_t from[8] = {}, to[8] = {};
        const size_t rest = size_t(n - i) * sizeof(uint32_t);
        std::memcpy(from, src + i, rest);
        std::memcpy(to, dst + i, rest);
        eight(from, to);
        std::memcpy(dst + i, to, rest);
    }
}

}  // namespace

FastRow avx2_row(Source color, Source alpha, bool over) {
    return pick_row<Row>(color, alpha, over);
}

}  // namespace host::device::soft
