#pragma once
// The byte scans under the CSV reader: the reference, byte by byte, and one that compares 16 bytes
// at a time and cuts runs of plain cells from 64-byte masks of their stops. The reader is built once over each, and which one loads files is chosen once per
// process: VK_CSV_REFERENCE=1 in the environment, or use_reference_csv_scan(true), keeps every load
// on the reference, so that a wrong cell can be traced to the fast scan or cleared of it.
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

struct ReferenceCsvScan {
    // Moves the bytes from `p` down to `out` (out <= p) up to the first stop or `end`; `p` is left
    // on that stop, the new `out` is returned.
    static uint8_t* copy_plain(const uint8_t*& p, const uint8_t* end, uint8_t* out) {
        while (p != end && !kCsvStops[*p]) *out++ = *p++;
        return out;
    }
    // How many commas and line feeds the bytes hold.
    static size_t count_ends(const uint8_t* p, const uint8_t* end) {
        size_t ends = 0;
        for (; p != end; ++p) ends += (*p == ',') + (*p == '\n');
        return ends;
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
            // cell's is overwritten by the cells that follow.
            if (behind > 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
            else if (behind != 0) std::memmove(out, p, plain);
            p += plain;
            return out + plain;
        }
        return ReferenceCsvScan::copy_plain(p, end, out);
    }
    static size_t count_ends(const uint8_t* p, const uint8_t* end) {
        const __m128i comma = _mm_set1_epi8(',');
        const __m128i line_feed = _mm_set1_epi8('\n');
        size_t ends = 0;
        while (end - p >= 16) {
            // Each byte lane counts its own hits (a compare gives -1, subtracted) for at most 255
            // blocks before it could wrap; the lanes are then summed.
            __m128i lanes = _mm_setzero_si128();
            const size_t blocks = std::min<size_t>(static_cast<size_t>(end - p) / 16, 255);
            for (size_t b = 0; b < blocks; ++b, p += 16) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(bytes, comma));
                lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(bytes, line_feed));
            }
            const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
            ends += static_cast<size_t>(_mm_cvtsi128_si32(sums)) +
                    static_cast<size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
        }
        return ends + ReferenceCsvScan::count_ends(p, end);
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

    // Whole cells without quotes or zero bytes, taken straight from where their commas and line
    // feeds stand, 64 bytes at a time, and added to `cells`; `p` (the start of a cell) and `out`
    // move past them. Stops at the first cell that holds a quote or a zero byte, or that runs into
    // the last 64 bytes of the file, and leaves that cell to the byte-by-byte reader, so every
    // cell it takes is one the reader would have ended at the same stop. False when a cell or a
    // row does not fit the table; the reader then stops as it would have.
    //
    // Each block after the first starts where the pending cell does, once a stop has been met, so
    // a block of nothing but blank lines (LF, or CR LF) starts at a line and is added as a run of
    // empty rows at once: files of millions of blank lines cost a word per row and no more.
    static bool plain_cells(const uint8_t*& p, uint8_t*& out, CsvCells& cells, const uint8_t* end) {
        const uint8_t* const begin = cells.buffer();
        const uint8_t* cell = p;
        uint8_t* to = out;
        bool fits = true;
        // Whether the byte before the block is a CR. The byte before `p` ended a cell: never a CR.
        uint64_t cr_before = 0;
        for (const uint8_t* block = p; fits && end - block > 64;) {
            uint64_t ends = 0;
            uint64_t line_feeds = 0;
            uint64_t crs = 0;
            uint64_t halts = 0;
            for (int i = 0; i < 4; ++i) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
                const __m128i line_feed = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'));
                const __m128i comma_or_line_feed = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(',')), line_feed);
                const __m128i quote_or_zero = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')),
                                                           _mm_cmpeq_epi8(bytes, _mm_setzero_si128()));
                const int shift = 16 * i;
                ends |= mask_of(comma_or_line_feed) << shift;
                line_feeds |= mask_of(line_feed) << shift;
                crs |= mask_of(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))) << shift;
                halts |= mask_of(quote_or_zero) << shift;
            }
            if (cell == block) {
                size_t blank_rows = 0;
                if (line_feeds == ~uint64_t{0}) blank_rows = 64;
                else if (line_feeds == kOddBits && crs == ~kOddBits) blank_rows = 32;
                // Refused mid-row or beyond the limits: the stops are then taken one by one.
                if (blank_rows != 0 && cells.add_empty_rows(blank_rows)) {
                    block += 64;
                    cell = block;
                    cr_before = 0;
                    continue;
                }
            }
            // Line feeds whose CR belongs to the line end. The CR always lies inside the cell
            // that the line feed ends: the byte before a cell is a comma or a line feed.
            const uint64_t crlfs = line_feeds & ((crs << 1) | cr_before);
            cr_before = crs >> 63;
            // Only the stops before the first quote or zero end plain cells.
            if (halts) ends &= (halts & (~halts + 1)) - 1;
            while (ends) {
                const int at = __builtin_ctzll(ends);
                ends &= ends - 1;
                const uint8_t* const stop = block + at;
                const auto length = static_cast<size_t>(stop - cell) - ((crlfs >> at) & 1);
                move_down(to, cell, length, end);
                to += length;
                cell = stop + 1;
                if (!cells.close_cell_and_row(static_cast<size_t>(to - begin), (line_feeds >> at) & 1)) {
                    fits = false;
                    break;
                }
            }
            if (halts) break;
            // Bytes from the pending cell to the end of the block hold no stop, so starting the
            // next block there scans them again without taking anything twice; the byte before it
            // ended a cell and is no CR.
            if (cell > block) {
                block = cell;
                cr_before = 0;
            } else {
                block += 64;
            }
        }
        p = cell;
        out = to;
        return fits;
    }

private:
    static constexpr uint64_t kOddBits = 0xAAAAAAAAAAAAAAAAull;  // the LF of each CR LF pair

    // Moves a cell's bytes down to `to` (to <= from). Far enough behind, in whole 16-byte blocks:
    // the last block may carry bytes past the cell, but they land before the cell's own stop, on
    // bytes already read, and the cells that follow overwrite them.
    static void move_down(uint8_t* to, const uint8_t* from, size_t length, const uint8_t* end) {
        if (from - to >= 16 && static_cast<size_t>(end - from) >= length + 16) [[likely]] {
            size_t i = 0;
            do {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
                i += 16;
            } while (i < length);
            return;
        }
        if (to != from) std::memmove(to, from, length);
    }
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
};
#endif

// Whether loads use the fast scan: read from the environment at the first load.
bool csv_fast_scan();
// Tests compare both scans in one process.
void use_reference_csv_scan(bool reference);

}  // namespace vesperkit::util
