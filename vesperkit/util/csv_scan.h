#pragma once
// The byte scans under the CSV reader: the reference, byte by byte, and one that looks at 16 bytes
// at a time. The reader is built once over each, and which one loads files is chosen once per
// process: VK_CSV_REFERENCE=1 in the environment, or use_reference_csv_scan(true), keeps every load
// on the reference, so that a wrong cell can be traced to the fast scan or cleared of it.
//
// Both see the same bytes as stops (comma, quote, line feed, zero), each byte on its own: the reader
// does not pair lead and trail bytes of double-byte text, so a wider view of the bytes cannot
// split anything it would have kept together.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
        for (; end - p >= 16; p += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(bytes, comma), _mm_cmpeq_epi8(bytes, line_feed));
            ends += static_cast<size_t>(__builtin_popcount(static_cast<unsigned>(_mm_movemask_epi8(hits))));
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

private:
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
