// Arbitrary bytes loaded as a CSV table and saved again. Beyond crashes and leaks, it checks that a
// saved table loads back as the same table, and so saves as the same bytes, that the fast
// readers and the byte-by-byte reference read the same table (the input repeated into a longer
// file too), and that the table's index finds every cell where its walk does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vesperkit/util/csv_file.h"
#include "vesperkit/util/csv_scan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto* csv = new CCSVFile;
    csv->load_bytes(bytes);
    const std::string saved = csv->save_bytes();

    vesperkit::util::use_reference_csv_scan(true);
    const vesperkit::util::CsvCells reference = vesperkit::util::parse_csv(bytes);
    vesperkit::util::use_reference_csv_scan(false);
    if (reference.to_table() != csv->rows() || reference.widest() != static_cast<size_t>(csv->count_columns()))
        std::abort();
#if defined(__x86_64__)
    // Where the processor has the AVX-512 scan, the load above took it: the SSE2 scan too.
    if (vesperkit::util::csv_wide_scan()) {
        vesperkit::util::use_sse2_csv_scan(true);
        const vesperkit::util::CsvCells sse2 = vesperkit::util::parse_csv(bytes);
        vesperkit::util::use_sse2_csv_scan(false);
        if (sse2.to_table() != csv->rows() || sse2.widest() != reference.widest()) std::abort();
    }
#endif
    // The input repeated past the room the reader first makes for entry words (a quarter of the
    // file's bytes, and 4096 more), so that a dense input makes the room grow in the middle of the
    // fast scan's blocks; the fast scan must still read what the reference does.
    if (!bytes.empty()) {
        std::string repeated(bytes);
        while (repeated.size() < 8192) repeated += bytes;
        vesperkit::util::use_reference_csv_scan(true);
        const vesperkit::util::CsvTable expected = vesperkit::util::parse_csv(repeated).to_table();
        vesperkit::util::use_reference_csv_scan(false);
        if (vesperkit::util::parse_csv(repeated).to_table() != expected) std::abort();
    }

    auto* again = new CCSVFile;
    again->load_bytes(saved);
    const vesperkit::util::CsvTable rows = csv->rows();
    if (again->rows() != rows || again->count_columns() != csv->count_columns()) std::abort();
    if (again->save_bytes() != saved) std::abort();

    // Every cell read through the table's index, the same as the table's walk gives it, and read as
    // a number (last row first, so that each row is found from the index rather than from the row
    // read before); and a reshape to the table's own bounding box (kept small, so that an input of
    // one long row and many short ones does not spend the run on empty cells), which keeps every
    // cell.
    const int lines = csv->count_lines();
    const int columns = csv->count_columns();
    for (int line = lines; line-- > 0;) {
        const auto& row = rows[static_cast<size_t>(line)];
        for (int column = 0; column < columns; ++column) {
            const std::optional<std::string_view> cell = csv->cell(line, column);
            if (static_cast<size_t>(column) < row.size() ? cell != row[static_cast<size_t>(column)] : cell.has_value())
                std::abort();
            (void)csv->get_int(line, column);
        }
    }
    if (static_cast<int64_t>(lines) * columns <= 65536) {
        if (!csv->realloc(lines, columns)) std::abort();
        const vesperkit::util::CsvTable reshaped = csv->rows();
        for (int line = 0; line < lines; ++line) {
            const auto& before = rows[static_cast<size_t>(line)];
            const auto& after = reshaped[static_cast<size_t>(line)];
            if (after.size() != static_cast<size_t>(columns)) std::abort();
            for (size_t column = 0; column < before.size(); ++column)
                if (after[column] != before[column]) std::abort();
        }
    }

    again->Release();
    csv->Release();
    return 0;
}
