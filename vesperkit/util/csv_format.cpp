#include "vesperkit/util/csv_format.h"

#include <cstdint>
#include <cstring>

#include "vesperkit/util/csv_scan.h"

namespace vesperkit::util {
namespace {

constexpr char kQuote = '"';
constexpr char kComma = ',';

enum class CellEnd { kComma, kLineEnd, kZero, kFileEnd };

template <class Scan>
CsvCells parse_with(std::vector<uint8_t> bytes) {
    CsvCells cells;
    const size_t size = bytes.size();
    // Upper bound of the cells a file holds, so the table is allocated once: every cell ends at a
    // comma, a line end or the end of the file.
    const size_t cell_bound = Scan::count_ends(bytes.data(), bytes.data() + size) + 1;
    cells.reserve(cell_bound, 0, cell_bound);
    // A quoted cell goes on past a line end only when a quote follows somewhere to close it.
    const uint8_t* const quote = Scan::last_quote(bytes.data(), bytes.data() + size);
    const size_t last_quote = quote ? static_cast<size_t>(quote - bytes.data()) : 0;
    const bool any_quote = quote != nullptr;
    cells.adopt_buffer(std::move(bytes));

    // Each cell's bytes move down to `out` as they are read: quotes resolved on the way (a quote
    // followed by another gives one quote, any other quote flips the in-quotes flag and is
    // dropped, so pairs are taken from the left within a run), the CR of a CR LF line end taken
    // back. Writing never overtakes reading.
    uint8_t* const begin = cells.buffer();
    const uint8_t* const end = begin + size;
    const uint8_t* p = begin;
    uint8_t* out = begin;
    while (p != end) {
        for (;;) {
            if constexpr (requires { Scan::plain_cells(p, out, cells, end); }) {
                // Never ends at the end of the file, so a cell starts at `p` still.
                if (!Scan::plain_cells(p, out, cells, end)) {
                    cells.abandon_row();
                    cells.trim_buffer();
                    return cells;
                }
            }
            const uint8_t* const start = p;
            bool in_quotes = false;
            CellEnd stop = CellEnd::kFileEnd;
            for (;;) {
                out = Scan::copy_plain(p, end, out);
                if (p == end) break;
                if (*p == kQuote) {
                    if (p + 1 != end && p[1] == kQuote) {
                        *out++ = kQuote;
                        p += 2;
                        continue;
                    }
                    in_quotes = !in_quotes;
                } else if (*p == kComma) {
                    if (!in_quotes) {
                        stop = CellEnd::kComma;
                        break;
                    }
                    *out++ = kComma;
                } else if (*p == '\n') {
                    if (!in_quotes || !any_quote || static_cast<size_t>(p - begin) > last_quote) {
                        stop = CellEnd::kLineEnd;
                        break;
                    }
                    *out++ = '\n';
                } else {
                    stop = CellEnd::kZero;
                    break;
                }
                ++p;
            }
            // Only a CR right before the LF is part of the line end; a lone CR is text. A CR is
            // never dropped on the way, so it is the last byte written.
            if (stop == CellEnd::kLineEnd && p != start && p[-1] == '\r') --out;
            if (!cells.close_cell(static_cast<size_t>(out - begin))) {
                cells.abandon_row();
                cells.trim_buffer();
                return cells;
            }
            if (stop == CellEnd::kComma) {
                ++p;
                continue;
            }
            if (stop == CellEnd::kLineEnd) {
                ++p;
            } else if (stop == CellEnd::kZero) {
                // The rest of the line after a zero byte is not read.
                const void* line_feed = std::memchr(p, '\n', static_cast<size_t>(end - p));
                p = line_feed ? static_cast<const uint8_t*>(line_feed) + 1 : end;
            }
            break;
        }
        if (!cells.end_row()) {
            cells.abandon_row();
            break;
        }
    }
    cells.trim_buffer();
    return cells;
}

}  // namespace

CsvCells parse_csv(std::vector<uint8_t> bytes) {
#if defined(__SSE2__)
    if (csv_fast_scan()) return parse_with<Sse2CsvScan>(std::move(bytes));
#endif
    return parse_with<ReferenceCsvScan>(std::move(bytes));
}

void encode_csv_cell(std::string_view cell, std::string& out) {
    if (cell.find_first_of(",\"\n") == std::string_view::npos) {
        out.append(cell);
        return;
    }
    // Quotes are doubled, which keeps the reader's in-quotes flag where it was. The enclosing pair
    // protects commas and line feeds. A cell of nothing but quotes is not enclosed: the reader
    // pairs quotes from the left within a run, so the enclosing quotes would join the doubled ones
    // and read back as one quote more; doubled alone they read back exactly.
    const bool enclose = cell.find_first_not_of(kQuote) != std::string_view::npos;
    if (enclose) out.push_back(kQuote);
    for (const char c : cell) {
        out.push_back(c);
        if (c == kQuote) out.push_back(kQuote);
    }
    if (enclose) out.push_back(kQuote);
}

std::string format_csv(const CsvCells& table) {
    std::string out;
    // Each cell adds at most a comma, and each row a line end, beyond the rare quotes.
    out.reserve(table.text_bytes() + table.cell_count() + 2 * table.row_count());
    bool first = true;
    table.walk(
        [&](std::string_view cell) {
            if (!first) out.push_back(kComma);
            first = false;
            encode_csv_cell(cell, out);
        },
        [&] {
            out += "\r\n";
            first = true;
        });
    return out;
}

}  // namespace vesperkit::util
