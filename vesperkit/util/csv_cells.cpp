#include "vesperkit/util/csv_cells.h"

#include <algorithm>

namespace vesperkit::util {
namespace {

// Changed cells are folded into the buffer once they outnumber this share of all cells (and a
// floor, so small tables are not rebuilt on every change): each fold costs one pass over the
// table, paid for by the changes that led to it.
constexpr size_t kEditsFloor = 4096;
constexpr size_t kEditsShare = 8;

}  // namespace

void CsvCells::reserve(size_t cells, size_t text_bytes, size_t rows) {
    entries_.reserve(std::min(cells, kMaxEntries));
    marks_.reserve(std::min(cells, kMaxEntries) / kEntriesPerMark + 1);
    text_.reserve(std::min(text_bytes, kMaxTextBytes));
    blocks_.reserve(std::min(rows, kMaxRows) / kRowsPerBlock + 1);
}

bool CsvCells::add_cell(std::string_view bytes) {
    const size_t end = text_end();
    if (bytes.size() > kMaxTextBytes - end) return false;
    text_.resize(end);
    text_.insert(text_.end(), bytes.begin(), bytes.end());
    if (close_cell(text_.size())) return true;
    text_.resize(end);
    return false;
}

void CsvCells::adopt_buffer(std::vector<uint8_t>&& bytes) { text_ = std::move(bytes); }

void CsvCells::trim_buffer() {
    text_.resize(text_end_);
    // A file of mostly line ends and commas leaves most of its buffer unused.
    if (text_.capacity() / 2 > text_.size()) text_.shrink_to_fit();
}

bool CsvCells::add_empty_rows(size_t rows) {
    const size_t first = entries_.size();
    // As close_cell_and_row(), one entry stays free.
    if (first != row_begin_ || rows > kMaxRows - row_count_ || rows >= kMaxEntries - first) return false;
    const auto round_up = [](size_t n, size_t step) { return (n + step - 1) / step * step; };
    for (size_t e = round_up(first, kEntriesPerMark); e < first + rows; e += kEntriesPerMark)
        marks_.push_back(static_cast<uint32_t>(text_end_));
    for (size_t r = round_up(row_count_, kRowsPerBlock); r < row_count_ + rows; r += kRowsPerBlock)
        blocks_.push_back(static_cast<uint32_t>(first + (r - row_count_)));
    entries_.resize(first + rows, kRowEnd);
    widest_ = std::max<size_t>(widest_, 1);
    row_count_ += rows;
    row_begin_ = entries_.size();
    row_text_begin_ = text_end_;
    return true;
}

void CsvCells::abandon_row() {
    entries_.resize(row_begin_);
    marks_.resize((row_begin_ + kEntriesPerMark - 1) / kEntriesPerMark);
    while (!longs_.empty() && longs_.back().first >= row_begin_) longs_.pop_back();
    text_end_ = row_text_begin_;
}

uint32_t CsvCells::long_length(size_t e) const {
    const auto found = std::lower_bound(longs_.begin(), longs_.end(), std::pair<uint32_t, uint32_t>(e, 0));
    return found->second;
}

size_t CsvCells::entry_length(size_t e) const {
    const size_t length = entries_[e] & kLengthMask;
    if (length != kLongCell) return length;
    const uint32_t long_cell = long_length(e);
    return long_cell == kNoCell ? 0 : long_cell;
}

size_t CsvCells::first_entry(size_t row) const {
    if (row == cached_row_) return cached_first_;
    size_t e = blocks_[row / kRowsPerBlock];
    size_t r = row - row % kRowsPerBlock;
    // Reading row after row: start from the row before, not from the block.
    if (cached_row_ != SIZE_MAX && cached_row_ >= r && cached_row_ < row) {
        e = cached_end_;
        r = cached_row_ + 1;
    }
    for (; r < row; ++r) {
        while ((entries_[e] & kRowEnd) == 0) ++e;
        ++e;
    }
    size_t end = e;
    while ((entries_[end] & kRowEnd) == 0) ++end;
    cached_row_ = row;
    cached_first_ = e;
    cached_end_ = end + 1;
    return e;
}

size_t CsvCells::row_size(size_t row) const {
    if (row >= row_count_) return 0;
    const size_t first = first_entry(row);
    return is_no_cell(first) ? 0 : cached_end_ - first;
}

std::string_view CsvCells::entry_text(size_t e) const {
    const size_t mark = e / kEntriesPerMark;
    size_t begin = marks_[mark];
    for (size_t before = mark * kEntriesPerMark; before < e; ++before) begin += entry_length(before);
    return text_at(e, begin, entry_length(e));
}

std::optional<std::string_view> CsvCells::cell(size_t row, size_t column) const {
    if (column >= row_size(row)) return std::nullopt;
    return entry_text(cached_first_ + column);
}

bool CsvCells::set(size_t row, size_t column, std::string_view text) {
    if (column >= row_size(row)) return false;
    const auto e = static_cast<uint32_t>(cached_first_ + column);
    // Built before the table changes, so running out of memory leaves the cell as it was.
    std::string copy(text);
    edits_.insert_or_assign(e, std::move(copy));
    if (edits_.size() > kEditsFloor && edits_.size() > entries_.size() / kEditsShare) fold_edits();
    return true;
}

void CsvCells::fold_edits() {
    // A table whose changed text no longer fits one buffer keeps its changes beside it.
    if (std::optional<CsvCells> folded = reshaped(row_count_, kKeepColumns)) *this = std::move(*folded);
}

std::optional<CsvCells> CsvCells::reshaped(size_t rows, size_t columns) const {
    CsvCells out;
    size_t text = 0;
    if (edits_.empty()) text = text_end();
    else walk([&](std::string_view cell) { text += cell.size(); }, [] {});
    out.reserve(entries_.size(), text, rows);
    size_t row = 0;
    size_t column = 0;
    bool fits = true;
    walk(
        [&](std::string_view cell) {
            if (row < rows && column < columns) fits = fits && out.add_cell(cell);
            ++column;
        },
        [&] {
            if (row < rows) {
                for (; columns != kKeepColumns && column < columns; ++column) fits = fits && out.add_cell({});
                fits = fits && out.end_row();
            }
            ++row;
            column = 0;
        });
    for (; row < rows; ++row) {
        for (size_t c = 0; c < columns; ++c) fits = fits && out.add_cell({});
        fits = fits && out.end_row();
    }
    if (!fits) return std::nullopt;
    return out;
}

CsvTable CsvCells::to_table() const {
    CsvTable table;
    table.reserve(row_count_);
    CsvRow row;
    walk([&](std::string_view cell) { row.emplace_back(cell); },
         [&] {
             table.push_back(std::move(row));
             row.clear();
         });
    return table;
}

}  // namespace vesperkit::util
