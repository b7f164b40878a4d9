#include <immintrin.h>

#include "cinevane/picture_rows.h"

namespace cinevane {

void avx2_picture_row(uint8_t* target, const uint8_t* source, int width) {
    // Eight pixels (24 bytes) a step: the low lane is loaded from the first byte and holds pixels
    // 0..3 at its front, the high lane from the eighth byte and holds pixels 4..7 at its back, so
    // the two loads end on the step's last byte and nothing past the row is read.
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,  //
                                            4, 5, 6, -1, 7, 8, 9, -1, 10, 11, 12, -1, 13, 14, 15, -1);
    const __m256i alpha = _mm256_set1_epi32(int(0xFF000000u));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const uint8_t* s = source + 3 * x;
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 8));
        const __m256i pixels = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + 4 * x),
                            _mm256_or_si256(_mm256_shuffle_epi8(pixels, spread), alpha));
    }
    reference_picture_row(target + 4 * x, source + 3 * x, width - x);
}

}  // namespace cinevane
