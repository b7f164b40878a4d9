// The CSV reader's fast scan for processors with AVX-512 (BW, VBMI2), BMI2 and PCLMUL: the same
// cells as the SSE2 scan, from the same masks of a block's stops, but every stop of a block becomes
// its entry word at once: the stops' positions are packed to the front of a register, each less
// the one before is its stride, the line feeds among them set the row-end bit and the stops of
// quoted cells make their words irregular. Built with those instructions enabled and chosen only
// when the processor has them; everything this file shares with the rest is called out of line, so
// no inline copy built here can stand in for the baseline.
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
// (not including) its closing one. A carry-less product with all ones is that sum, in one step.
[[gnu::always_inline]] inline uint64_t prefix_parity(uint64_t bits) {
    const __m128i product = _mm_clmulepi64_si128(_mm_cvtsi64_si128(static_cast<long long>(bits)), _mm_set1_epi8(-1), 0);
    return static_cast<uint64_t>(_mm_cvtsi128_si64(product));
}

struct BlockMasks {
    uint64_t ends;
    uint64_t line_feeds;
    uint64_t quotes;
    uint64_t zeros;
    uint64_t crs;
};

[[gnu::always_inline]] inline BlockMasks masks_of(const uint8_t* block) {
    const __m512i bytes = _mm512_loadu_si512(block);
    const uint64_t line_feeds = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('\n'));
    return {line_feeds | _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(',')), line_feeds,
            _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('"')), _mm512_testn_epi8_mask(bytes, bytes),
            _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('\r'))};
}

// How many blank lines the masks are: 64 line feeds, or 32 CR LF pairs; 0 otherwise.
[[gnu::always_inline]] inline size_t blank_lines(const BlockMasks& masks) {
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

// GCC 12 takes its own halving of a register for a read of something unset.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
__m256i lower_half(__m512i bytes) { return _mm512_castsi512_si256(bytes); }
__m256i upper_half(__m512i bytes) { return _mm512_extracti64x4_epi64(bytes, 1); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// The entry words of the block's stops `ends` (line feeds among them in `line_feeds`), the cell
// before the first begun after `before` (a position from the block, negative for a cell begun in
// an earlier block), `count` of them; the cells ended by the stops in `quoted` are irregular.
// Writes 32 words, or 64 when there are more than 32 stops; those past the count are left over.
[[gnu::always_inline]] inline void write_words(uint16_t* words, uint64_t ends, size_t count, uint64_t line_feeds,
                                                uint64_t quoted, ptrdiff_t before) {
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
    const __m512i positions = _mm512_maskz_compress_epi8(ends, _mm512_load_si512(kPositions));
    // Bit i: the i-th stop is a line feed.
    const uint64_t row_ends = _pext_u64(line_feeds, ends);
    const uint64_t irregular = _pext_u64(quoted, ends);
    const __m512i row_end_bit = _mm512_set1_epi16(static_cast<short>(CsvCells::kRowEnd));
    const __m512i irregular_word = _mm512_set1_epi16(static_cast<short>(CsvCells::kIrregular));

    const __m512i first = _mm512_cvtepu8_epi16(lower_half(positions));
    const __m512i first_before = _mm512_permutex2var_epi16(first, _mm512_load_si512(kFromFirst),
                                                           _mm512_set1_epi16(static_cast<short>(before)));
    const __m512i first_differences = _mm512_sub_epi16(first, first_before);
    const __m512i first_strides = _mm512_mask_mov_epi16(first_differences, static_cast<__mmask32>(irregular),
                                                        irregular_word);
    _mm512_storeu_si512(words, _mm512_mask_add_epi16(first_strides, static_cast<__mmask32>(row_ends), first_strides,
                                                     row_end_bit));
    if (count <= 32) return;
    const __m512i second = _mm512_cvtepu8_epi16(upper_half(positions));
    const __m512i second_before = _mm512_permutex2var_epi16(second, _mm512_load_si512(kFromLast), first);
    const __m512i second_differences = _mm512_sub_epi16(second, second_before);
    const __m512i second_strides = _mm512_mask_mov_epi16(second_differences, static_cast<__mmask32>(irregular >> 32),
                                                         irregular_word);
    _mm512_storeu_si512(words + 32, _mm512_mask_add_epi16(second_strides, static_cast<__mmask32>(row_ends >> 32),
                                                          second_strides, row_end_bit));
}

// The quotes a cell's text drops: in each run of quotes, pairs from its left give one quote each
// (the first of the pair stays), and a quote left over is dropped.
uint64_t dropped_quotes(uint64_t quotes) {
    constexpr uint64_t kEvenBits = 0x5555555555555555ull;
    const uint64_t odd_starts = quotes & ~(quotes << 1) & ~kEvenBits;
    // Adding a run's first bit carries through the run: the runs begun at odd positions clear.
    const uint64_t in_odd_runs = quotes & ~(odd_starts + quotes);
    const uint64_t first_of_pairs = ((quotes & ~in_odd_runs & kEvenBits) | (in_odd_runs & ~kEvenBits)) & (quotes >> 1);
    return quotes & ~first_of_pairs;
}

// Unescapes in place the quoted cell of `raw` bytes (fewer than 64) at `begin`, ended by a line
// feed when `line_end`; returns its text's length. Inline, as a call would clear the registers'
// upper halves on every return.
[[gnu::always_inline]] inline size_t unquote_short_cell(uint8_t* begin, size_t raw, bool line_end) {
    const uint64_t range = (uint64_t{1} << raw) - 1;
    const bool crlf = line_end && raw != 0 && begin[raw - 1] == '\r';
    const __m512i bytes = _mm512_maskz_loadu_epi8(range, begin);
    const uint64_t keep = range & ~dropped_quotes(_mm512_mask_cmpeq_epi8_mask(range, bytes, _mm512_set1_epi8('"')));
    const auto length = static_cast<size_t>(_mm_popcnt_u64(keep));
    _mm512_mask_storeu_epi8(begin, (uint64_t{1} << length) - 1, _mm512_maskz_compress_epi8(keep, bytes));
    return length - crlf;
}

// A block whose cells hold quotes: its entry words are written, the cells' text is left to
// unescape. Kept aside so that the scan itself takes no branch on quotes, which come and go at
// random in a table.
struct QuotedBlock {
    uint8_t* block;
    uint8_t* first_cell;  // where the block's first cell begins
    uint64_t ends;
    uint64_t quoted;       // the stops whose cells hold quotes
    uint16_t* first_word;  // the word of the block's first cell
};

// Unescapes in place the text of the quoted cells of the blocks and adds their irregular entries,
// told to the table a few hundred at a time. A cell's stop is never moved by unescaping the cells
// before it, so whether it is a line feed is read from the block.
void unquote_blocks(const QuotedBlock* blocks, size_t count, const uint16_t* entry_words, CsvCells& cells) {
    constexpr size_t kTold = 256;
    CsvCells::Irregular found[kTold];
    size_t held = 0;
    for (const QuotedBlock* b = blocks; b != blocks + count; ++b) {
        for (uint64_t quoted = b->quoted; quoted != 0; quoted &= quoted - 1) {
            const int stop_at = __builtin_ctzll(quoted);
            const uint64_t before = b->ends & ((uint64_t{1} << stop_at) - 1);
            uint8_t* const begin = before ? b->block + (64 - __builtin_clzll(before)) : b->first_cell;
            uint8_t* const stop = b->block + stop_at;
            const bool line_end = *stop == '\n';
            const auto raw = static_cast<size_t>(stop - begin);
            const size_t length =
                raw < 64 ? unquote_short_cell(begin, raw, line_end) : unquote_cell_at(begin, stop, line_end);
            const auto entry = static_cast<size_t>(b->first_word - entry_words) + static_cast<size_t>(_mm_popcnt_u64(before));
            found[held++] = {static_cast<uint32_t>(entry),
                             static_cast<uint32_t>(raw + 1), static_cast<uint32_t>(length)};
            if (held == kTold) [[unlikely]] {
                cells.add_irregulars(found, held);
                held = 0;
            }
        }
    }
    cells.add_irregulars(found, held);
}

// How a walk of blocks ended.
enum class WalkStop {
    kEnd,          // at the end of the bytes, or at a halt
    kBatchFull,    // with a full batch of quoted blocks
    kBlankLines,   // at a block of blank lines that begins a row
};

// The walk's place between blocks.
struct Walk {
    uint8_t* block;
    uint8_t* cell;                  // where the pending cell begins
    uint16_t* words;                // where the next entry word goes
    uint64_t in_quotes_before = 0;  // all ones when the block begins between quotes
    uint64_t pending_quoted = 0;    // 1 when the pending cell holds a quote before the block
    size_t batched = 0;             // quoted blocks kept for unescaping
};

constexpr size_t kBatch = 64;

// Takes the blocks from walk.block on, until one of WalkStop. It calls nothing: a call anywhere in
// the loop, however rare, would clear the vector registers, and the compiler would then build the
// scan's constants again for every block.
[[gnu::noinline]] WalkStop walk_blocks(Walk& walk, const uint8_t* end, const uint16_t* first_word,
                                       QuotedBlock* quoted_blocks) {
    uint8_t* block = walk.block;
    uint8_t* cell = walk.cell;
    uint16_t* words = walk.words;
    uint64_t in_quotes_before = walk.in_quotes_before;
    uint64_t pending_quoted = walk.pending_quoted;
    size_t batched = walk.batched;
    WalkStop stop = WalkStop::kEnd;
    for (; end - block > 64; block += 64) {
        const BlockMasks masks = masks_of(block);
        // A block of blank lines has a line feed at every odd byte: one test rules out nearly every
        // block of cells.
        if ((masks.line_feeds & kOddBits) == kOddBits && cell == block &&
            (words == first_word || (words[-1] & CsvCells::kRowEnd) != 0) && blank_lines(masks) != 0) {
            stop = WalkStop::kBlankLines;
            break;
        }
        const uint64_t in_quotes = prefix_parity(masks.quotes) ^ in_quotes_before;
        // A line feed between quotes ends its cell or not depending on the rest of the file, and a
        // zero byte is left to the other reader: the block's stops before the first such halt are
        // taken, and the walk ends there.
        const uint64_t halts = masks.zeros | (masks.line_feeds & in_quotes);
        uint64_t ends = masks.ends & ~in_quotes;
        if (halts != 0) [[unlikely]]
            ends &= (halts & (~halts + 1)) - 1;
        if (ends == 0) [[unlikely]] {
            // A cell longer than the block. Its stride is checked here, for the next block, rather
            // than at every stop: a cell that ends in a block after one with stops is never too long.
            if (halts != 0 || static_cast<size_t>(block + 128 - cell) > CsvCells::kMaxStride) break;
            in_quotes_before = 0 - (in_quotes >> 63);
            pending_quoted |= uint64_t{masks.quotes != 0};
            continue;
        }
        // A quote carries up to the stop after it, through the bytes that are not stops; a quote
        // from an earlier block counts as one at the block's first byte.
        const uint64_t quoted = (~ends + (masks.quotes | pending_quoted)) & ends;
        const auto count = static_cast<size_t>(_mm_popcnt_u64(ends));
        write_words(words, ends, count, masks.line_feeds, quoted, cell - block - 1);
        // Every block's record is written; only those with quoted cells are kept.
        quoted_blocks[batched] = {block, cell, ends, quoted, words};
        batched += quoted != 0;
        words += count;
        const int last = 63 - __builtin_clzll(ends);
        cell = block + last + 1;
        if (halts != 0) [[unlikely]]
            break;
        in_quotes_before = 0 - (in_quotes >> 63);
        pending_quoted = (masks.quotes >> last) > 1;
        if (batched == kBatch) [[unlikely]] {
            block += 64;
            stop = WalkStop::kBatchFull;
            break;
        }
    }
    walk = {block, cell, words, in_quotes_before, pending_quoted, batched};
    return stop;
}

// Takes the blank lines from walk.block on, a block at a time, as runs.
void take_blank_lines(Walk& walk, CsvCursor& cursor) {
    uint8_t* block = walk.block;
    uint16_t* words = walk.words;
    cursor.words = words;
    size_t rows = cursor.rows();
    size_t blank_rows = blank_lines(masks_of(block));
    do {
        words = add_blank_rows(words, rows, blank_rows, blank_rows == 32);
        block += 64;
    } while (cursor.scan_end - block > 64 && (blank_rows = blank_lines(masks_of(block))) != 0);
    cursor.words = words;
    cursor.count_rows(rows);
    walk.block = walk.cell = block;
    walk.words = words;
}

}  // namespace

// The walk of Sse2CsvScan::plain_cells, with two differences: blocks follow one another 64 bytes
// apart instead of starting where the pending cell does, so that reading a block never waits for
// the stops of the one before (the quote parity and whether the pending cell holds quotes are
// carried from block to block instead; blank lines are still taken as runs once a block begins at
// a row); and the quoted cells are unescaped a batch of blocks at a time, after their words.
void avx512_plain_cells(CsvCursor& cursor, CsvCells& cells) {
    QuotedBlock quoted_blocks[kBatch];
    Walk walk{cursor.cell, cursor.cell, cursor.words};
    for (;;) {
        const WalkStop stop = walk_blocks(walk, cursor.scan_end, cursor.first_word, quoted_blocks);
        if (stop == WalkStop::kBlankLines) {
            take_blank_lines(walk, cursor);
            continue;
        }
        unquote_blocks(quoted_blocks, walk.batched, cursor.first_word, cells);
        walk.batched = 0;
        if (stop == WalkStop::kEnd) break;
    }
    cursor.cell = walk.cell;
    cursor.words = walk.words;
}

}  // namespace vesperkit::util
#endif
