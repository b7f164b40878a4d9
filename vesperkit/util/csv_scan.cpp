/*
 * Keeps the process-wide choice of scan for CSV loads, plus the out-of-line helpers the scans
 * share. The fast-scan flag is read from the environment on the first ask, and tests may overwrite
 * it at any time. The AVX-512 choice combines a processor check, made once, with a test switch.
 * CsvCursor counts closed rows only when asked, resuming from the last word it counted.
 */
#include "vesperkit/util/csv_scan.h"

#include <atomic>

#include "platform/environment.h"

namespace vesperkit::util {
namespace {

// -1 until the first load reads the environment, then 0 (reference) or 1 (fast).
std::atomic<int> fast_scan{-1};

}  // namespace

bool csv_fast_scan() {
    int fast = fast_scan.load();
    if (fast < 0) {
        fast = platform::environment_switch("VK_CSV_REFERENCE") ? 0 : 1;
        fast_scan.store(fast);
    }
    return fast == 1;
}

void use_reference_csv_scan(bool reference) { fast_scan.store(reference ? 0 : 1); }

#if defined(__x86_64__)
namespace {

std::atomic<bool> sse2_only{false};

}  // namespace

bool csv_wide_scan() {
    static const bool processor_has = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi2") &&
                                      __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt") &&
                                      __builtin_cpu_supports("pclmul");
    return processor_has && !sse2_only.load();
}

void use_sse2_csv_scan(bool sse2) { sse2_only.store(sse2); }
#endif

size_t CsvCursor::rows() {
    for (; counted_ != words; ++counted_) {
        const uint16_t word = *counted_;
        // A run word counts its row field plus one (a field of 31 gives 32 rows); any other word
        // counts 1 only when its top bit, the row end, is set.
        rows_ += (word & CsvCells::kRun) ? (word & CsvCells::kRunRowsMask) + size_t{1} : word >> 15;
    }
    return rows_;
}

void CsvCursor::count_rows(size_t rows) {
    // The next rows() call starts counting after the words that exist now.
    counted_ = words;
    rows_ = rows;
}

size_t unquote_cell_at(uint8_t* begin, const uint8_t* stop, bool line_end) { return unquote_cell(begin, stop, line_end); }

void unquote_block_cells(uint8_t* block, uint64_t ends, uint64_t line_feeds, uint64_t quoted, uint8_t* first_cell,
                         uint16_t* first_word, size_t first_entry, CsvCells& cells) {
    while (quoted != 0) {
        const int at = __builtin_ctzll(quoted);
        // Each round takes the lowest remaining quote. With stops at bits 3 and 9 and a quote at
        // 5, the cell is the block's second entry (rank 1); it begins at byte 4, stops at 9, and
        // its stride is 6.
        const uint64_t before = ends & ((uint64_t{1} << at) - 1);
        const auto rank = static_cast<size_t>(__builtin_popcountll(before));
        uint8_t* const begin = before ? block + (64 - __builtin_clzll(before)) : first_cell;
        const int stop_at = __builtin_ctzll(ends & ~before);
        uint8_t* const stop = block + stop_at;
        const bool line_end = (line_feeds >> stop_at) & 1;
        const size_t length = unquote_cell(begin, stop, line_end);
        first_word[rank] = static_cast<uint16_t>(CsvCells::kIrregular | (line_end ? CsvCells::kRowEnd : 0));
        cells.add_irregular(first_entry + rank, static_cast<size_t>(stop + 1 - begin), length);
        // The quotes up to this cell's stop are done.
        quoted &= ~((uint64_t{2} << stop_at) - 1);
    }
}

}  // namespace vesperkit::util
