// The CSV reader's fast scan for processors with AVX-512 (BW, VBMI2) and BMI2: the same cells as
// the SSE2 scan, from the same masks of a block's stops, but every stop of a block becomes its entry
// word at once: the stops' positions are packed to the front of a register, each less the one
// before is its stride, and the line feeds among them set the row-end bit. Built with those
// instructions enabled and chosen only when the processor has them; everything this file shares
// with the rest is called out of line, so no inline copy built here can stand in for the baseline.
#if defined(__x86_64__)
#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "vesperkit/util/csv_scan.h"

namespace vesperkit::util {
namespace {

constexpr uint64_t kOddBits = 0xAAAAAAAAAAAAAAAAull;  // the LF of each CR LF pair

// Bit i set when an odd number of the bits up to i are set: the bytes from an opening quote up to
// (not including) its closing one.
uint64_t prefix_parity(uint64_t bits) {
    for (int shift = 1; shift < 64; shift *= 2) bits ^= bits << shift;
    return bits;
}

struct BlockMasks {
    uint64_t ends;
    uint64_t line_feeds;
    uint64_t quotes;
    uint64_t zeros;
    uint64_t crs;
};

BlockMasks masks_of(const uint8_t* block) {
    const __m512i bytes = _mm512_loadu_si512(block);
    const uint64_t line_feeds = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('\n'));
    return {line_feeds | _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(',')), line_feeds,
            _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('"')), _mm512_testn_epi8_mask(bytes, bytes),
            _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('\r'))};
}

// How many blank lines the masks are: 64 line feeds, or 32 CR LF pairs; 0 otherwise.
size_t blank_lines(const BlockMasks& masks) {
    if (masks.line_feeds == ~uint64_t{0}) return 64;
    if (masks.line_feeds == kOddBits && masks.crs == ~kOddBits) return 32;
    return 0;
}

// Run entries for `count` blank rows after `rows`, none reaching past a multiple of kRowsPerBlock
// rows.
uint16_t* add_blank_rows(uint16_t* words, size_t& rows, size_t count, bool crlf) {
    while (count != 0) {
        const size_t run = std::min(count, CsvCells::kRowsPerBlock - rows % CsvCells::kRowsPerBlock);
        *words++ = CsvCells::run_word(run, crlf);
        rows += run;
        count -= run;
    }
    return words;
}

// The entry words of the block's stops `ends` (line feeds among them in `line_feeds`), the cell
// before the first begun after `before` (a position from the block, negative for a cell begun in
// an earlier block), `count` of them. Writes 32 words, or 64 when there are more than 32 stops;
// those past the count are left over.
void write_words(uint16_t* words, uint64_t ends, size_t count, uint64_t line_feeds, ptrdiff_t before) {
    alignas(64) static constexpr uint8_t kPositions[64] = {
        0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
        22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
        44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63};
    // Lane i takes lane i - 1; lane 0 takes lane 0 (index 32) or lane 31 (index 63) of the other
    // operand.
    alignas(64) static constexpr uint16_t kFromFirst[32] = {32, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                                            10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                                            21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
    alignas(64) static constexpr uint16_t kFromLast[32] = {63, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                                           10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                                           21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
    // Halves are read back from memory: GCC 12 takes its own register halving for a read of
    // something unset.
    alignas(64) uint8_t positions[64];
    _mm512_store_si512(positions, _mm512_maskz_compress_epi8(ends, _mm512_load_si512(kPositions)));
    // Bit i: the i-th stop is a line feed.
    const uint64_t row_ends = _pext_u64(line_feeds, ends);
    const __m512i row_end_bit = _mm512_set1_epi16(static_cast<short>(CsvCells::kRowEnd));

    const __m512i first = _mm512_cvtepu8_epi16(_mm256_load_si256(reinterpret_cast<const __m256i*>(positions)));
    const __m512i first_before = _mm512_permutex2var_epi16(first, _mm512_load_si512(kFromFirst),
                                                           _mm512_set1_epi16(static_cast<short>(before)));
    const __m512i first_strides = _mm512_sub_epi16(first, first_before);
    _mm512_storeu_si512(words, _mm512_mask_add_epi16(first_strides, static_cast<__mmask32>(row_ends), first_strides,
                                                     row_end_bit));
    if (count <= 32) return;
    const __m512i second =
        _mm512_cvtepu8_epi16(_mm256_load_si256(reinterpret_cast<const __m256i*>(positions + 32)));
    const __m512i second_before = _mm512_permutex2var_epi16(second, _mm512_load_si512(kFromLast), first);
    const __m512i second_strides = _mm512_sub_epi16(second, second_before);
    _mm512_storeu_si512(words + 32, _mm512_mask_add_epi16(second_strides, static_cast<__mmask32>(row_ends >> 32),
                                                          second_strides, row_end_bit));
}

}  // namespace

// The same walk as Sse2CsvScan::plain_cells, which says why each step is as it is.
void avx512_plain_cells(CsvCursor& cursor, CsvCells& cells) {
    uint8_t* cell = cursor.cell;
    const uint8_t* const end = cursor.end;
    for (uint8_t* block = cell; end - block > 64;) {
        BlockMasks masks = masks_of(block);
        if ((masks.line_feeds == ~uint64_t{0} || masks.line_feeds == kOddBits) && cell == block &&
            (cursor.words == cursor.first_word || (cursor.words[-1] & CsvCells::kRowEnd) != 0)) {
            size_t blank_rows = blank_lines(masks);
            if (blank_rows != 0) {
                size_t rows = cursor.rows();
                uint16_t* words = cursor.words;
                do {
                    words = add_blank_rows(words, rows, blank_rows, blank_rows == 32);
                    block += 64;
                } while (end - block > 64 && (blank_rows = blank_lines(masks_of(block))) != 0);
                cursor.words = words;
                cursor.count_rows(rows);
                cell = block;
                continue;
            }
        }
        uint64_t ends = masks.ends;
        uint64_t halts = 0;
        const uint64_t quotes_or_zeros = masks.quotes | masks.zeros;
        if (quotes_or_zeros) {
            const uint64_t in_quotes = prefix_parity(masks.quotes);
            ends &= ~in_quotes;
            halts = masks.zeros | (masks.line_feeds & in_quotes);
            if (halts) ends &= (halts & (~halts + 1)) - 1;
        }
        if (ends == 0) {
            if (quotes_or_zeros) break;
            block += 64;
            continue;
        }
        if (static_cast<size_t>(block + __builtin_ctzll(ends) + 1 - cell) > CsvCells::kMaxStride) break;
        uint16_t* const first_word = cursor.words;
        const auto count = static_cast<size_t>(_mm_popcnt_u64(ends));
        cursor.words = first_word + count;
        write_words(first_word, ends, count, masks.line_feeds, cell - block - 1);
        const int last = 63 - __builtin_clzll(ends);
        const uint64_t quoted = masks.quotes & ((uint64_t{1} << last) - 1);
        if (quoted) [[unlikely]] {
            unquote_block_cells(block, ends, masks.line_feeds, quoted, cell, first_word,
                                static_cast<size_t>(first_word - cursor.first_word), cells);
        }
        cell = block + last + 1;
        if (halts) break;
        block = cell;
    }
    cursor.cell = cell;
}

}  // namespace vesperkit::util
#endif
