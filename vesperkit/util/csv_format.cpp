#include "vesperkit/util/csv_format.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "vesperkit/util/csv_scan.h"

namespace vesperkit::util {
namespace {

constexpr char kQuote = '"';
constexpr char kComma = ',';

enum class CellEnd { kComma, kLineEnd, kZero, kFileEnd };

// Where the last quote of the file stands, looked for only once a line feed between quotes asks:
// a quoted cell goes on past a line end only when a quote follows somewhere to close it. Cells are
// unescaped in place behind the reader, so the search may meet changed bytes, but only before the
// line feed that asks, where any quote found answers no just as the file's own would.
template <class Scan>
class LastQuote {
public:
    LastQuote(const uint8_t* begin, const uint8_t* end) : begin_(begin), end_(end) {}
    bool after(const uint8_t* p) {
        if (!known_) {
            quote_ = Scan::last_quote(begin_, end_);
            known_ = true;
        }
        return quote_ != nullptr && quote_ > p;
    }

private:
    const uint8_t* begin_;
    const uint8_t* end_;
    const uint8_t* quote_ = nullptr;
    bool known_ = false;
};

// Reads the cell begun at the cursor byte by byte and adds its entry. Quotes are resolved in place
// (a quote followed by another gives one quote, any other quote flips the in-quotes flag and is
// dropped, so pairs are taken from the left within a run), writing never overtaking reading.
template <class Scan>
void read_cell(CsvCursor& cursor, CsvCells& cells, LastQuote<Scan>& last_quote) {
    uint8_t* const start = cursor.cell;
    const uint8_t* const end = cursor.end;
    const uint8_t* p = start;
    uint8_t* out = start;
    bool in_quotes = false;
    bool quoted = false;
    CellEnd stop = CellEnd::kFileEnd;
    for (;;) {
        out = Scan::copy_plain(p, end, out);
        if (p == end) break;
        if (*p == kQuote) {
            quoted = true;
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
            if (!in_quotes || !last_quote.after(p)) {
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
    auto length = static_cast<size_t>(out - start);
    // Only a CR right before the LF is part of the line end; a lone CR is text. A CR is never
    // dropped on the way, so it is the last byte written.
    if (stop == CellEnd::kLineEnd && p != start && p[-1] == '\r') --length;

    const uint8_t* next = end;
    if (stop == CellEnd::kComma || stop == CellEnd::kLineEnd) {
        next = p + 1;
    } else if (stop == CellEnd::kZero) {
        // The rest of the line after a zero byte is not read.
        const void* line_feed = std::memchr(p, '\n', static_cast<size_t>(end - p));
        next = line_feed ? static_cast<const uint8_t*>(line_feed) + 1 : end;
    }
    // The cell at the end of the file has no byte after it; its stride counts one all the same.
    const auto stride = static_cast<size_t>(next - start) + (stop == CellEnd::kFileEnd);
    const bool row_end = stop != CellEnd::kComma;
    // A regular entry's text is its stride less its end, and less a CR before the end of a row:
    // a cell at the end of the file that ends in a CR of its own is not.
    const bool regular = !quoted && stop != CellEnd::kZero && stride <= CsvCells::kMaxStride &&
                         (stop != CellEnd::kFileEnd || length == 0 || start[length - 1] != '\r');
    const uint16_t row_bit = row_end ? CsvCells::kRowEnd : 0;
    if (regular) {
        *cursor.words = static_cast<uint16_t>(stride | row_bit);
    } else {
        *cursor.words = static_cast<uint16_t>(CsvCells::kIrregular | row_bit);
        cells.add_irregular(cursor.entry(), stride, length);
    }
    ++cursor.words;
    cursor.cell = start + (next - start);
}

// Entry words are reserved for a file of cells of a few bytes each, and grown when a file holds
// shorter ones. A file can hold at most one entry a byte (and an empty cell at its very end), but
// a table as scripts keep them holds about one every six bytes: room for the most would take
// twice the file's size, for words that are never written.
constexpr size_t kBytesPerEntryGuess = 4;
constexpr size_t kLeastWordRoom = 4096;

// Makes room for the entry words of the next cells, and sets where the fast scan stops so that
// its words fit. The room grows when it would not cover the rest of the file at kBytesPerEntryGuess
// bytes an entry, at least twofold, so a file of the shortest cells grows it a few times only.
void make_word_room(CsvCursor& cursor, CsvCells& cells) {
    const auto left = static_cast<size_t>(cursor.end - cursor.cell);
    const auto used = static_cast<size_t>(cursor.words - cursor.first_word);
    const auto room = static_cast<size_t>(cursor.words_end - cursor.words);
    // One word for each byte left, and one for an empty cell at the end, is the most that is needed.
    const size_t most = left + 1 + kCsvWordSlack;
    const size_t wanted = std::min(most, left / kBytesPerEntryGuess + kLeastWordRoom + 1 + kCsvWordSlack);
    if (room < wanted) {
        const size_t grown = std::min(used + most, std::max(used + wanted, 2 * (used + room)));
        cursor.move_words(cells.grow_entry_words(used, grown), grown);
    }
    const auto covered = static_cast<size_t>(cursor.words_end - cursor.words) - 1 - kCsvWordSlack;
    cursor.scan_end = cursor.cell + std::min(left, covered);
}

template <class Scan>
CsvCells parse_with(LargeArray<uint8_t> bytes) {
    CsvCells cells;
    // A file beyond the buffer's limit is read up to its last line end within the limit.
    size_t size = bytes.size();
    if (size > CsvCells::kMaxTextBytes) {
        const size_t last = std::string_view(reinterpret_cast<const char*>(bytes.data()), CsvCells::kMaxTextBytes).rfind('\n');
        size = last == std::string_view::npos ? 0 : last + 1;
    }
    const size_t first_room = std::min(size, size / kBytesPerEntryGuess + kLeastWordRoom) + 1 + kCsvWordSlack;
    cells.adopt_file(std::move(bytes), first_room);
    CsvCursor cursor;
    cursor.start(cells.buffer(), size, cells.entry_words(), first_room);
    LastQuote<Scan> last_quote(cursor.base, cursor.end);
    // A comma before the end of the file leaves an empty cell after it.
    while (cursor.cell != cursor.end || cursor.row_begun()) {
        make_word_room(cursor, cells);
        if constexpr (requires { Scan::plain_cells(cursor, cells); }) Scan::plain_cells(cursor, cells);
        read_cell(cursor, cells, last_quote);
    }
    cells.index_entries(cursor.entry(), Scan::kWideIndex);
    return cells;
}

}  // namespace

CsvCells parse_csv(LargeArray<uint8_t> bytes) {
#if defined(__x86_64__)
    if (csv_fast_scan() && csv_wide_scan()) return parse_with<Avx512CsvScan>(std::move(bytes));
#endif
#if defined(__SSE2__)
    if (csv_fast_scan()) return parse_with<Sse2CsvScan>(std::move(bytes));
#endif
    return parse_with<ReferenceCsvScan>(std::move(bytes));
}

CsvCells parse_csv(std::string_view bytes) {
    LargeArray<uint8_t> copy;
    copy.append(reinterpret_cast<const uint8_t*>(bytes.data()), std::min(bytes.size(), CsvCells::kMaxTextBytes + 1));
    return parse_csv(std::move(copy));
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
