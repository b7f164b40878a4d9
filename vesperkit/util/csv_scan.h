#pragma once
// The byte scans under the CSV reader: the reference, byte by byte, and one that compares 16 bytes
// at a time and takes runs of cells from 64-byte masks of their stops. The reader is built once
// over each, and which one loads files is chosen once per process: VK_CSV_REFERENCE=1 in the
// environment, or use_reference_csv_scan(true), keeps every load on the reference, so that a wrong
// cell can be traced to the fast scan or cleared of it.
//
// Both see the same bytes as stops (comma, quote, line feed, zero), each byte on its own: the reader
// does not pair lead and trail bytes of double-byte text, so a wider view of the bytes cannot
// split anything it would have kept together.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "vesperkit/util/csv_cells.h"

namespace vesperkit::util {

// The bytes that stop the copy of a cell's text; everything else is copied as it is.
inline constexpr std::array<bool, 256> kCsvStops = [] {
    std::array<bool, 256> stops{};
    for (const char c : {'"', ',', '\n', '\0'}) stops[static_cast<uint8_t>(c)] = true;
    return stops;
}();

// Where the reader stands in a file it reads in place: the cell begun and the entry words written
// so far. The fast scan may write up to kCsvWordSlack words past the last entry, and is given an
// end of its own that keeps every word it writes inside the room: each entry takes at least one
// byte of the file, so the words of the bytes up to scan_end, and the slack, fit.
inline constexpr size_t kCsvWordSlack = 64;
struct CsvCursor {
    uint8_t* base = nullptr;            // the file's first byte
    const uint8_t* end = nullptr;       // one past the last byte read
    const uint8_t* scan_end = nullptr;  // where the fast scan stops: `end`, or sooner
    uint8_t* cell = nullptr;            // where the pending cell begins
    uint16_t* first_word = nullptr;     // of entry 0
    uint16_t* words = nullptr;          // where the next entry word goes
    uint16_t* words_end = nullptr;      // the end of the room for words

    size_t entry() const { return static_cast<size_t>(words - first_word); }
    // Whether the pending cell's row has cells before it.
    bool row_begun() const { return words != first_word && (words[-1] & CsvCells::kRowEnd) == 0; }
    // The rows closed so far, counted from the words when asked (only blank runs need them).
    size_t rows();
    // The rows closed when the words end where they do now.
    void count_rows(size_t rows);

private:
    uint16_t* counted_ = nullptr;
    size_t rows_ = 0;

public:
    void start(uint8_t* bytes, size_t size, uint16_t* entry_words, size_t word_room) {
        base = bytes;
        end = scan_end = bytes + size;
        cell = bytes;
        first_word = words = counted_ = entry_words;
        words_end = entry_words + word_room;
    }
    // The words moved to a larger room.
    void move_words(uint16_t* entry_words, size_t word_room) {
        words = entry_words + (words - first_word);
        counted_ = entry_words + (counted_ - first_word);
        first_word = entry_words;
        words_end = entry_words + word_room;
    }
};

// Turns the cells of a 64-byte block that hold quotes into irregular entries, their text unescaped
// in place. `ends` are the block's stops just taken, the first cell begun at `first_cell`, with the
// entry `first_entry` written at `first_word`; `quoted` the quotes before the last of those stops.
void unquote_block_cells(uint8_t* block, uint64_t ends, uint64_t line_feeds, uint64_t quoted, uint8_t* first_cell,
                         uint16_t* first_word, size_t first_entry, CsvCells& cells);

// unquote_cell(), for code built apart that may not use inline copies of its own.
size_t unquote_cell_at(uint8_t* begin, const uint8_t* stop, bool line_end);

// The text of a quoted cell that holds neither a zero byte nor a line feed between quotes, moved
// to its start: a doubled quote gives one quote, any other quote is dropped. The CR of a line end
// is not text. Returns the text's length.
inline size_t unquote_cell(uint8_t* begin, const uint8_t* stop, bool line_end) {
    const bool crlf = line_end && stop != begin && stop[-1] == '\r';
    uint8_t* out = begin;
    for (const uint8_t* p = begin; p != stop;) {
        if (*p != '"') {
            *out++ = *p++;
        } else if (p + 1 != stop && p[1] == '"') {
            *out++ = '"';
            p += 2;
        } else {
            ++p;
        }
    }
    return static_cast<size_t>(out - begin) - crlf;
}

struct ReferenceCsvScan {
    // Whether the table's index pass may take its groups of entries 32 words a register.
    static constexpr bool kWideIndex = false;
    // Moves the bytes from `p` down to `out` (out <= p) up to the first stop or `end`; `p` is left
    // on that stop, the new `out` is returned.
    static uint8_t* copy_plain(const uint8_t*& p, const uint8_t* end, uint8_t* out) {
        while (p != end && !kCsvStops[*p]) *out++ = *p++;
        return out;
    }
    // The last quote, or nullptr when there is none.
    static const uint8_t* last_quote(const uint8_t* begin, const uint8_t* end) {
        while (end != begin)
            if (*--end == '"') return end;
        return nullptr;
    }
};

#if defined(__SSE2__)
struct Sse2CsvScan {
    static constexpr bool kWideIndex = false;
    static uint8_t* copy_plain(const uint8_t*& p, const uint8_t* end, uint8_t* out) {
        // Empty cells, blank lines and the CR of a line end are done before a block's compares,
        // which would cost more than they save.
        for (int i = 0; i < 2; ++i) {
            if (p == end || kCsvStops[*p]) return out;
            *out++ = *p++;
        }
        while (end - p >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(stops_in(bytes)));
            const auto behind = static_cast<size_t>(p - out);
            if (stops == 0) {
                // The store may reach past `p`, but only over bytes of this block, already read.
                if (behind != 0) _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
                out += 16;
                p += 16;
                continue;
            }
            const auto plain = static_cast<size_t>(__builtin_ctz(stops));
            // Far enough behind, the whole block goes down in one store: it ends before the byte
            // ahead of `p` (which the reader looks back at for a CR) and every byte after this
            // cell's text is past its end.
            if (behind > 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
            else if (behind != 0) std::memmove(out, p, plain);
            p += plain;
            return out + plain;
        }
        return ReferenceCsvScan::copy_plain(p, end, out);
    }
    static const uint8_t* last_quote(const uint8_t* begin, const uint8_t* end) {
        const __m128i quote = _mm_set1_epi8('"');
        for (; end - begin >= 16; end -= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16));
            const auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, quote)));
            if (hits) return end - 16 + (31 - __builtin_clz(hits));
        }
        return ReferenceCsvScan::last_quote(begin, end);
    }

    // Whole cells taken straight from where their commas and line feeds stand, 64 bytes at a time:
    // one entry word each, and nothing else on the way. Quotes are paired by the parity of the
    // quotes before them, which is how the byte-by-byte reader pairs them, so commas and line
    // feeds between quotes end nothing; quoted cells are then unescaped in place, as irregular
    // entries. Stops at a zero byte, at a line feed between quotes (whether it ends the cell
    // depends on the rest of the file), at a cell too long for its entry, and 64 bytes before the
    // end of the file, leaving the cell begun there to the byte-by-byte reader; so every cell it
    // takes is one that reader would have ended at the same stop.
    //
    // Each block after the first starts where the pending cell does, so quote parity starts even
    // at each block, and a block of nothing but blank lines (LF, or CR LF) begun at a row is added
    // as run entries.
    static void plain_cells(CsvCursor& cursor, CsvCells& cells) {
        uint8_t* cell = cursor.cell;
        const uint8_t* const end = cursor.scan_end;
        for (uint8_t* block = cell; end - block > 64;) {
            uint64_t ends = 0;
            uint64_t line_feeds = 0;
            uint64_t quotes_or_zeros = 0;
            for (int i = 0; i < 4; ++i) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
                const __m128i line_feed = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'));
                const __m128i quote_or_zero = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')),
                                                           _mm_cmpeq_epi8(bytes, _mm_setzero_si128()));
                const int shift = 16 * i;
                ends |= mask_of(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(',')), line_feed)) << shift;
                line_feeds |= mask_of(line_feed) << shift;
                quotes_or_zeros |= mask_of(quote_or_zero) << shift;
            }
            if ((line_feeds == ~uint64_t{0} || line_feeds == kOddBits) && cell == block && !cursor.row_begun()) {
                size_t blank_rows = blank_lines(block);
                if (blank_rows != 0) {
                    // Blank lines come in long stretches: the blocks after are checked for nothing else.
                    size_t rows = cursor.rows();
                    uint16_t* words = cursor.words;
                    do {
                        words = add_blank_rows(words, rows, blank_rows, blank_rows == 32);
                        block += 64;
                    } while (end - block > 64 && (blank_rows = blank_lines(block)) != 0);
                    cursor.words = words;
                    cursor.count_rows(rows);
                    cell = block;
                    continue;
                }
            }
            uint64_t quotes = 0;
            uint64_t halts = 0;
            if (quotes_or_zeros) {
                quotes = byte_mask(block, '"');
                const uint64_t in_quotes = prefix_parity(quotes);
                ends &= ~in_quotes;
                // A line feed between quotes ends its cell or not depending on the rest of the file.
                halts = (quotes_or_zeros & ~quotes) | (line_feeds & in_quotes);
                if (halts) ends &= (halts & (~halts + 1)) - 1;
            }
            if (ends == 0) {
                // A cell longer than the block: quotes or a halt in it are left to the other reader.
                if (quotes_or_zeros) break;
                block += 64;
                continue;
            }
            if (static_cast<size_t>(block + __builtin_ctzll(ends) + 1 - cell) > CsvCells::kMaxStride) break;
            uint16_t* const first_word = cursor.words;
            cursor.words = first_word + count_bits(ends);
            // Four stops a round without a branch between them: past the last stop the words
            // written are left over, beyond the words counted, and overwritten later.
            ptrdiff_t before = cell - block - 1;  // the byte before the pending cell, from the block
            uint16_t* word = first_word;
            uint64_t left = ends;
            do {
                for (int i = 0; i < 4; ++i) {
                    const int at = __builtin_ctzll(left | kTopBit);
                    const uint64_t line_end = (line_feeds >> at) & 1;
                    word[i] = static_cast<uint16_t>(static_cast<size_t>(at - before) | (line_end << 15));
                    before = at;
                    left &= left - 1;
                }
                word += 4;
            } while (left != 0);
            const int last = 63 - __builtin_clzll(ends);
            const uint64_t quoted = quotes & ((uint64_t{1} << last) - 1);
            if (quoted) [[unlikely]] {
                unquote_block_cells(block, ends, line_feeds, quoted, cell, first_word,
                              static_cast<size_t>(first_word - cursor.first_word), cells);
            }
            cell = block + last + 1;
            if (halts) break;
            block = cell;
        }
        cursor.cell = cell;
    }

private:
    static constexpr uint64_t kOddBits = 0xAAAAAAAAAAAAAAAAull;  // the LF of each CR LF pair
    // Keeps the count of trailing zeros defined once no stop is left.
    static constexpr uint64_t kTopBit = uint64_t{1} << 63;

    static uint64_t mask_of(__m128i hits) {
        return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(hits)));
    }
    static __m128i stops_in(__m128i bytes) {
        const __m128i quote_or_comma = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')),
                                                    _mm_cmpeq_epi8(bytes, _mm_set1_epi8(',')));
        const __m128i line_feed_or_zero = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')),
                                                       _mm_cmpeq_epi8(bytes, _mm_setzero_si128()));
        return _mm_or_si128(quote_or_comma, line_feed_or_zero);
    }
    // Bit i set when an odd number of the bits up to i are set: the bytes from an opening quote
    // up to (not including) its closing one.
    static uint64_t prefix_parity(uint64_t bits) {
        for (int shift = 1; shift < 64; shift *= 2) bits ^= bits << shift;
        return bits;
    }
    // How many blank lines the 64 bytes are: 64 line feeds, or 32 CR LF pairs; 0 otherwise.
    static size_t blank_lines(const uint8_t* block) {
        const __m128i line_feed = _mm_set1_epi8('\n');
        const __m128i crlf = _mm_set1_epi16(0x0A0D);
        __m128i all_lf = _mm_set1_epi8(-1);
        __m128i all_crlf = all_lf;
        for (int i = 0; i < 4; ++i) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
            all_lf = _mm_and_si128(all_lf, _mm_cmpeq_epi8(bytes, line_feed));
            all_crlf = _mm_and_si128(all_crlf, _mm_cmpeq_epi8(bytes, crlf));
        }
        if (_mm_movemask_epi8(all_lf) == 0xFFFF) return 64;
        if (_mm_movemask_epi8(all_crlf) == 0xFFFF) return 32;
        return 0;
    }
    // Run entries for `count` blank rows after `rows`, none reaching past a multiple of
    // kRowsPerBlock rows.
    static uint16_t* add_blank_rows(uint16_t* words, size_t& rows, size_t count, bool crlf) {
        while (count != 0) {
            const size_t run = std::min(count, CsvCells::kRowsPerBlock - rows % CsvCells::kRowsPerBlock);
            *words++ = CsvCells::run_word(run, crlf);
            rows += run;
            count -= run;
        }
        return words;
    }
    // Where the 64 bytes are `byte`.
    static uint64_t byte_mask(const uint8_t* block, char byte) {
        uint64_t mask = 0;
        for (int i = 0; i < 4; ++i) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
            mask |= mask_of(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(byte))) << (16 * i);
        }
        return mask;
    }
    // The processor's own count needs more than SSE2.
    static size_t count_bits(uint64_t bits) {
        bits -= (bits >> 1) & 0x5555555555555555ull;
        bits = (bits & 0x3333333333333333ull) + ((bits >> 2) & 0x3333333333333333ull);
        bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Full;
        return static_cast<size_t>((bits * 0x0101010101010101ull) >> 56);
    }
};
#endif

#if defined(__x86_64__)
// The fast scan 64 bytes a compare, and every stop of a block turned into entry words at once;
// built apart (csv_scan_avx512.cpp) for processors with AVX-512 (BW, VBMI2), BMI2 and PCLMUL, and
// otherwise the SSE2 scan.
void avx512_plain_cells(CsvCursor& cursor, CsvCells& cells);
struct Avx512CsvScan : Sse2CsvScan {
    static constexpr bool kWideIndex = true;
    static void plain_cells(CsvCursor& cursor, CsvCells& cells) { avx512_plain_cells(cursor, cells); }
};
// Whether the fast scan may be the AVX-512 one: the processor has it, and no test turned it off.
bool csv_wide_scan();
void use_sse2_csv_scan(bool sse2);
#endif

// Whether loads use the fast scan: read from the environment at the first load.
bool csv_fast_scan();
// Tests compare both scans in one process.
void use_reference_csv_scan(bool reference);

}  // namespace vesperkit::util
