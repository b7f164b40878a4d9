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
    text_.reserve(std::min(text_bytes, kMaxTextBytes));
    blocks_.reserve(std::min(rows, kMaxRows) / kRowsPerBlock + 1);
}

bool CsvCells::add_cell(std::string_view bytes) {
    // One entry is kept free for end_row() of a row without cells.
    if (bytes.size() > kMaxTextBytes - text_.size() || entries_.size() + 1 >= kMaxEntries) return false;
    text_.append(bytes);
    entries_.push_back(static_cast<uint32_t>(text_.size()));
    return true;
}

bool CsvCells::end_row() {
    if (row_count_ >= kMaxRows || entries_.size() >= kMaxEntries) return false;
    if (row_count_ % kRowsPerBlock == 0) blocks_.push_back(static_cast<uint32_t>(row_begin_));
    const size_t cells = entries_.size() - row_begin_;
    if (cells == 0) entries_.push_back(static_cast<uint32_t>(text_.size()) | kNoCell);
    entries_.back() |= kRowEnd;
    widest_ = std::max(widest_, cells);
    ++row_count_;
    row_begin_ = entries_.size();
    return true;
}

void CsvCells::abandon_row() {
    text_.resize(row_begin_ == 0 ? 0 : (entries_[row_begin_ - 1] & kOffsetMask));
    entries_.resize(row_begin_);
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
    return (entries_[first] & kNoCell) ? 0 : cached_end_ - first;
}

std::string_view CsvCells::entry_text(size_t e) const {
    if (!edits_.empty()) {
        if (auto edit = edits_.find(static_cast<uint32_t>(e)); edit != edits_.end()) return edit->second;
    }
    const size_t begin = e == 0 ? 0 : (entries_[e - 1] & kOffsetMask);
    const size_t end = entries_[e] & kOffsetMask;
    return std::string_view(text_).substr(begin, end - begin);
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
    if (edits_.empty()) text = text_.size();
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
