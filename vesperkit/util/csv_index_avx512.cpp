// The index pass of a loaded table for processors with AVX-512 (BW, VBMI2) and BMI2: a group of
// kEntriesPerMark entry words is one register. Its regular strides are summed at once, its row ends
// and irregular entries taken as masks; the row that starts an index block is picked out of the row
// ends by a deposit of one bit, and the rows between row ends are checked against the widest all
// at once, one by one only when one of them is wider. Built with those instructions enabled and
// called only when the processor has them; it calls nothing inline that the rest shares, so no copy
// built here can stand in for the baseline.
#if defined(__x86_64__)
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "vesperkit/util/csv_cells.h"

namespace vesperkit::util {
namespace {

// GCC 12 takes its own halving of a register for a read of something unset.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// The sum of the register's 32 words, each below 0x8000.
uint32_t sum_of_words(__m512i words) {
    return static_cast<uint32_t>(_mm512_reduce_add_epi32(_mm512_madd_epi16(words, _mm512_set1_epi16(1))));
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace

size_t CsvCells::index_groups_avx512(const uint16_t* words, size_t group, size_t end, const Irregular* irregular,
                                     uint32_t* marks, uint32_t* blocks, size_t& blocks_written, IndexState& state) {
    static_assert(kEntriesPerMark == 32 && kRowsPerBlock == 32, "a group is one register of 16-bit words");
    const __m512i run_bit = _mm512_set1_epi16(static_cast<short>(kRun));
    const __m512i stride_mask = _mm512_set1_epi16(static_cast<short>(kStrideMask));
    const __m512i ones = _mm512_set1_epi16(1);
    const __m512i lanes = _mm512_set_epi16(31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13,
                                           12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    const __m512i next_lanes = _mm512_add_epi16(lanes, ones);
    constexpr uint64_t kNoStart = uint64_t{1} << 63;
    size_t offset = state.offset;
    size_t rows = state.rows;
    size_t widest = state.widest;
    size_t row_first = state.row_first;
    size_t next_irregular = state.next_irregular;
    size_t written = 0;
    for (; group < end; group += kEntriesPerMark) {
        const __m512i word = _mm512_loadu_si512(words + group);
        if (_mm512_test_epi16_mask(word, run_bit) != 0) break;
        const __m512i stride = _mm512_and_si512(word, stride_mask);
        const __mmask32 irregular_entries = _mm512_cmpeq_epi16_mask(stride, stride_mask);
        const auto ends = static_cast<uint32_t>(_mm512_movepi16_mask(word));
        marks[group / kEntriesPerMark] = static_cast<uint32_t>(offset);
        // Irregular entries keep their strides in the side list.
        const __m512i regular = _mm512_maskz_mov_epi16(static_cast<__mmask32>(~irregular_entries), stride);
        offset += sum_of_words(regular);
        // Most groups hold no irregular entry or one or two, at random: the first two are added
        // without a branch (the side list ends in two blank entries for them), any more by a loop.
        const auto irregulars = static_cast<uint32_t>(_mm_popcnt_u32(irregular_entries));
        const Irregular* const side = irregular + next_irregular;
        offset += (side[0].stride & (0 - uint32_t{irregulars >= 1})) + (side[1].stride & (0 - uint32_t{irregulars >= 2}));
        for (uint32_t i = 2; i < irregulars; ++i) offset += side[i].stride;
        next_irregular += irregulars;
        if (ends == 0) continue;
        const auto ending = static_cast<size_t>(_mm_popcnt_u32(ends));
        // The row starts of the group, bit 0 for the open row and bit e + 1 for the row after the
        // row end at e: the one that begins an index block is the to_block-th, kept when it also
        // ends here (otherwise the group it ends in indexes it). Past the last start, the deposit
        // is empty and kNoStart gives a slot that is written and not kept.
        const size_t to_block = (0 - rows) % kRowsPerBlock;
        const uint64_t starts = (uint64_t{ends} << 1) | 1;
        const auto start = static_cast<size_t>(__builtin_ctzll(_pdep_u64(uint64_t{1} << to_block, starts) | kNoStart));
        blocks[written] = static_cast<uint32_t>(start == 0 ? row_first : group + start);
        written += to_block < ending;
        const auto first_end = static_cast<size_t>(__builtin_ctz(ends));
        if (group + first_end + 1 - row_first > widest) widest = group + first_end + 1 - row_first;
        // The rows between two row ends of the group are shorter than a group: only a narrower
        // widest needs them, and then only one of them wider than it needs them one by one.
        if (widest < kEntriesPerMark && ending > 1) {
            const __m512i at = _mm512_maskz_compress_epi16(ends, lanes);
            const __m512i length = _mm512_sub_epi16(_mm512_permutexvar_epi16(next_lanes, at), at);
            const auto inside = static_cast<__mmask32>(_bzhi_u32(~0u, static_cast<unsigned>(ending - 1)));
            if (_mm512_mask_cmpgt_epu16_mask(inside, length, _mm512_set1_epi16(static_cast<short>(widest))) != 0) {
                size_t before = first_end;
                for (uint32_t left = ends & (ends - 1); left != 0; left &= left - 1) {
                    const auto e = static_cast<size_t>(__builtin_ctz(left));
                    if (e - before > widest) widest = e - before;
                    before = e;
                }
            }
        }
        rows += ending;
        row_first = group + static_cast<size_t>(31 - __builtin_clz(ends)) + 1;
    }
    state = {offset, rows, widest, row_first, next_irregular};
    blocks_written = written;
    return group;
}

}  // namespace vesperkit::util
#endif
