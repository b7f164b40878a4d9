#include <tmmintrin.h>

#include "cinevane/picture_rows.h"

namespace cinevane {

void ssse3_picture_row(uint8_t* target, const uint8_t* source, int width) {
    // Four pixels' 12 bytes at the front of a register spread to 16, the fourth bytes left zero for
    // the alpha to be or-ed in.
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
    int x = 0;
    // 16 pixels are exactly three loads of 16 bytes; the pixels straddling two loads are joined
    // with byte shifts, so nothing past the row is read.
    for (; x + 16 <= width; x += 16) {
        const uint8_t* s = source + 3 * x;
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32));
        const __m128i p0 = a;                         // source bytes 0..11
        const __m128i p1 = _mm_alignr_epi8(b, a, 12); // source bytes 12..23
        const __m128i p2 = _mm_alignr_epi8(c, b, 8);  // source bytes 24..35
        const __m128i p3 = _mm_srli_si128(c, 4);      // source bytes 36..47
        auto* t = reinterpret_cast<__m128i*>(target + 4 * x);
        _mm_storeu_si128(t, _mm_or_si128(_mm_shuffle_epi8(p0, spread), alpha));
        _mm_storeu_si128(t + 1, _mm_or_si128(_mm_shuffle_epi8(p1, spread), alpha));
        _mm_storeu_si128(t + 2, _mm_or_si128(_mm_shuffle_epi8(p2, spread), alpha));
        _mm_storeu_si128(t + 3, _mm_or_si128(_mm_shuffle_epi8(p3, spread), alpha));
    }
    reference_picture_row(target + 4 * x, source + 3 * x, width - x);
}

}  // namespace cinevane
