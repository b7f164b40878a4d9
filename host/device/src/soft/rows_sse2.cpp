// The rows on SSE2 (every x86-64 processor has it): 16-bit lanes, two pixels to a register.
#include <emmintrin.h>

#include "rows_detail.h"

namespace host::device::soft {
namespace {

// round(x / 255) in each 16-bit lane, for x up to 255 * 255: with y = x + 128, (y * 257) >> 16,
// which is (y + (y >> 8)) >> 8, the same value as the reference's (x + 127) / 255.
inline __m128i div255(__m128i x) {
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// Two pixels widened to 16-bit lanes (blue, green, red, alpha, blue, ...).
template <Source kColor, Source kAlpha, bool kOver>
inline __m128i shade_two(__m128i texel, __m128i diffuse, __m128i dest, __m128i color_lanes) {
    __m128i color = texel, alpha = texel;
    if constexpr (kColor == Source::kDiffuse) color = diffuse;
    if constexpr (kColor == Source::kModulate) color = div255(_mm_mullo_epi16(texel, diffuse));
    if constexpr (kAlpha == Source::kDiffuse) alpha = diffuse;
    if constexpr (kAlpha == Source::kModulate) alpha = div255(_mm_mullo_epi16(texel, diffuse));
    __m128i out = _mm_or_si128(_mm_and_si128(color_lanes, color), _mm_andnot_si128(color_lanes, alpha));
    if constexpr (kOver) {
        // Source-over on all four channels, alpha included.
        __m128i a = _mm_shufflelo_epi16(out, _MM_SHUFFLE(3, 3, 3, 3));
        a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
        out = div255(_mm_add_epi16(_mm_mullo_epi16(out, a), _mm_mullo_epi16(dest, ia)));
    }
    return out;
}

template <Source kColor, Source kAlpha, bool kOver>
struct Row {
    static void run(uint32_t* dst, const uint32_t* src, int n, uint32_t diffuse, uint32_t alpha_or);
};

template <Source kColor, Source kAlpha, bool kOver>
void Row<kColor, kAlpha, kOver>::run(uint32_t* dst, const uint32_t* src, int n, uint32_t diffuse, uint32_t alpha_or) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i d = _mm_unpacklo_epi8(_mm_set1_epi32(int(diffuse)), zero);
    const __m128i color_lanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i alpha_or4 = _mm_set1_epi32(int(alpha_or));
    const __m128i alpha_mask = _mm_set1_epi32(int(0xFF000000u));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i t = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), alpha_or4);
        if constexpr (kOver && kAlpha != Source::kDiffuse) {
            // A texel alpha of 0 makes the stage alpha 0, which leaves the destination as it is:
            // round(d * 255 / 255) = d.
            const __m128i ta = _mm_and_si128(t, alpha_mask);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(ta, zero)) == 0xFFFF) continue;
            // Opaque texels taken as they are replace the destination: round(t * 255 / 255) = t.
            if constexpr (kColor == Source::kTexture && kAlpha == Source::kTexture)
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(ta, alpha_mask)) == 0xFFFF) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), t);
                    continue;
                }
        }
        const __m128i old = kOver ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i)) : zero;
        const __m128i lo = shade_two<kColor, kAlpha, kOver>(_mm_unpacklo_epi8(t, zero), d,
                                                            _mm_unpacklo_epi8(old, zero), color_lanes);
        const __m128i hi = shade_two<kColor, kAlpha, kOver>(_mm_unpackhi_epi8(t, zero), d,
                                                            _mm_unpackhi_epi8(old, zero), color_lanes);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
    for (; i < n; ++i) {
        const __m128i t = _mm_cvtsi32_si128(int(src[i] | alpha_or));
        const __m128i old = _mm_cvtsi32_si128(int(dst[i]));
        const __m128i out = shade_two<kColor, kAlpha, kOver>(_mm_unpacklo_epi8(t, zero), d,
                                                             _mm_unpacklo_epi8(old, zero), color_lanes);
        dst[i] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(out, zero)));
    }
}

}  // namespace

FastRow sse2_row(Source color, Source alpha, bool over) {
    return pick_row<Row>(color, alpha, over);
}

}  // namespace host::device::soft
