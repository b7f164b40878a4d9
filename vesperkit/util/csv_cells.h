#pragma once
// A table's cells kept compactly, for tables of millions of rows: every cell's bytes one after
// another in one buffer, and one 16-bit word per cell holding its length and whether it closes its
// row. A blank line costs two bytes. Cells of kLongCell bytes or more (rare) and rows without cells
// keep their length in a side list. Where a cell begins is the sum of the lengths before it, from a
// mark kept every kEntriesPerMark cells; a row is found from an index word kept every kRowsPerBlock
// rows, and the row found last is remembered, so reading cells row by row stays cheap.
//
// Changed cells live beside the buffer until there are enough of them to be worth folding in, so
// a change never moves the whole table.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/large_blocks.h"

namespace vesperkit::util {

using CsvRow = std::vector<std::string>;
using CsvTable = std::vector<CsvRow>;

class CsvCells {
public:
    // The buffer is addressed by 30-bit offsets: a table holds up to 1 GiB of cell text.
    static constexpr size_t kMaxTextBytes = (size_t{1} << 30) - 1;
    // Rows are counted as ints by the scripts.
    static constexpr size_t kMaxRows = 0x7FFFFFFF;
    // Entries (cells, and rows without cells) are numbered by 32-bit words in the row index.
    static constexpr size_t kMaxEntries = 0xFFFFFFFF;

    // Building, row by row: cells, then end_row(). Capacities are hints that let a reader that
    // knows the sizes allocate once.
    void reserve(size_t cells, size_t text_bytes, size_t rows);
    // False, and nothing added, when the cell does not fit the limits above.
    bool add_cell(std::string_view bytes);

    // Building in place, without a second copy of a file: the empty table takes the file's bytes
    // as its buffer; the reader moves each cell's bytes down to where the previous cell ended
    // (buffer() + text_end(); a cell never takes more bytes than it had in the file) and closes it
    // at its new end; trim_buffer() drops what lies beyond the last cell.
    void adopt_buffer(std::vector<uint8_t>&& bytes);
    uint8_t* buffer() { return text_.data(); }
    size_t text_end() const { return text_end_; }
    // Inlined: the reader calls these once per cell of files of millions of rows.
    [[gnu::always_inline]] bool close_cell(size_t end) {
        // One entry is kept free for end_row() of a row without cells.
        if (end > kMaxTextBytes || end < text_end_ || entries_.size() + 1 >= kMaxEntries) return false;
        push_entry(end - text_end_);
        text_end_ = end;
        return true;
    }
    void trim_buffer();
    // Closes the row begun by the cells added since the last end_row(); false beyond kMaxRows.
    [[gnu::always_inline]] bool end_row() {
        if (row_count_ >= kMaxRows || entries_.size() >= kMaxEntries) return false;
        if (row_count_ % kRowsPerBlock == 0) blocks_.push_back(static_cast<uint32_t>(row_begin_));
        const size_t cells = entries_.size() - row_begin_;
        if (cells == 0) push_entry(kNoCell);
        entries_.back() |= kRowEnd;
        if (cells > widest_) widest_ = cells;
        ++row_count_;
        row_begin_ = entries_.size();
        row_text_begin_ = text_end_;
        return true;
    }
    // close_cell(end), then end_row() when `row_end`, without a branch on `row_end` in the common
    // case: the reader of plain cells calls it once per cell, and which cells end their rows is
    // anybody's guess to the processor.
    [[gnu::always_inline]] bool close_cell_and_row(size_t end, bool row_end) {
        if (end > kMaxTextBytes || end < text_end_ || entries_.size() + 1 >= kMaxEntries ||
            (row_end & (row_count_ >= kMaxRows)))
            return false;
        push_entry(end - text_end_);
        text_end_ = end;
        const size_t entries = entries_.size();
        if (row_end & (row_count_ % kRowsPerBlock == 0)) blocks_.push_back(static_cast<uint32_t>(row_begin_));
        entries_.back() |= static_cast<uint16_t>(row_end) << 15;
        const size_t cells = entries - row_begin_;
        widest_ = std::max(widest_, row_end ? cells : 0);
        row_count_ += row_end;
        row_begin_ = row_end ? entries : row_begin_;
        row_text_begin_ = row_end ? end : row_text_begin_;
        return true;
    }
    // `rows` rows of one empty cell each, added at once where no row is begun; false, and nothing
    // added, mid-row or beyond the limits.
    bool add_empty_rows(size_t rows);
    // Drops the cells added since the last end_row().
    void abandon_row();

    size_t row_count() const { return row_count_; }
    // The largest cell count of any row.
    size_t widest() const { return widest_; }
    size_t row_size(size_t row) const;
    // The cell's bytes, valid until the table next changes; nothing when the cell does not exist.
    std::optional<std::string_view> cell(size_t row, size_t column) const;
    // False, and no change, when the cell does not exist.
    bool set(size_t row, size_t column, std::string_view text);

    // The table reshaped to `rows` rows of `columns` cells, keeping what lies inside both shapes;
    // a column count of kKeepColumns keeps each row's own. Nothing when the result would not fit
    // the limits above.
    static constexpr size_t kKeepColumns = SIZE_MAX;
    std::optional<CsvCells> reshaped(size_t rows, size_t columns) const;

    // Every cell in order: on_cell(bytes) for each cell of a row, then on_row_end().
    template <class OnCell, class OnRowEnd>
    void walk(OnCell on_cell, OnRowEnd on_row_end) const {
        size_t begin = 0;
        size_t next_long = 0;
        for (size_t e = 0; e < entries_.size(); ++e) {
            size_t length = entries_[e] & kLengthMask;
            if (length == kLongCell) {
                length = longs_[next_long++].second;
                if (length == kNoCell) length = 0;
                else on_cell(text_at(e, begin, length));
            } else {
                on_cell(text_at(e, begin, length));
            }
            begin += length;
            if (entries_[e] & kRowEnd) on_row_end();
        }
    }
    size_t text_bytes() const { return text_end(); }
    size_t cell_count() const { return entries_.size(); }

    // The cells as strings, for comparisons.
    CsvTable to_table() const;

private:
    // An entry's low 15 bits are its cell's length, or kLongCell when the length is in longs_.
    static constexpr uint16_t kLengthMask = 0x7FFF;
    static constexpr uint16_t kLongCell = kLengthMask;
    static constexpr uint16_t kRowEnd = 0x8000;  // the last entry of its row
    // The length in longs_ of the entry that stands for a row without cells.
    static constexpr uint32_t kNoCell = UINT32_MAX;
    static constexpr size_t kRowsPerBlock = 32;
    static constexpr size_t kEntriesPerMark = 32;

    [[gnu::always_inline]] void push_entry(size_t length) {
        if (entries_.size() % kEntriesPerMark == 0) marks_.push_back(static_cast<uint32_t>(text_end_));
        if (length < kLongCell) {
            entries_.push_back(static_cast<uint16_t>(length));
            return;
        }
        longs_.emplace_back(static_cast<uint32_t>(entries_.size()), static_cast<uint32_t>(length));
        entries_.push_back(kLongCell);
    }
    // The length in longs_ of an entry marked kLongCell.
    uint32_t long_length(size_t e) const;
    // The cell's length; 0 for a row without cells.
    size_t entry_length(size_t e) const;
    bool is_no_cell(size_t e) const {
        return (entries_[e] & kLengthMask) == kLongCell && long_length(e) == kNoCell;
    }
    size_t first_entry(size_t row) const;
    std::string_view entry_text(size_t e) const;
    // The entry's text, changed or in the buffer at `begin`.
    std::string_view text_at(size_t e, size_t begin, size_t length) const {
        if (!edits_.empty()) {
            if (auto edit = edits_.find(static_cast<uint32_t>(e)); edit != edits_.end()) return edit->second;
        }
        return std::string_view(reinterpret_cast<const char*>(text_.data()) + begin, length);
    }
    void fold_edits();

    // The index is built in one pass over a file and can be tens of megabytes.
    template <class T>
    using IndexVector = std::vector<T, platform::LargeBlockAllocator<T>>;

    std::vector<uint8_t> text_;
    IndexVector<uint16_t> entries_;
    // Where the cell of entries 0, kEntriesPerMark, 2 × kEntriesPerMark… begins in text_.
    IndexVector<uint32_t> marks_;
    // (entry, length) of the entries marked kLongCell, in entry order.
    std::vector<std::pair<uint32_t, uint32_t>> longs_;
    IndexVector<uint32_t> blocks_;  // the first entry of rows 0, kRowsPerBlock, 2 × kRowsPerBlock…
    size_t row_count_ = 0;
    size_t widest_ = 0;
    size_t text_end_ = 0;
    size_t row_begin_ = 0;       // first entry of the row being built
    size_t row_text_begin_ = 0;  // and where its text begins

    // Cells changed since the buffer was built, by entry.
    std::unordered_map<uint32_t, std::string> edits_;

    // The row looked up last, with its first entry and one past its last.
    mutable size_t cached_row_ = SIZE_MAX;
    mutable size_t cached_first_ = 0;
    mutable size_t cached_end_ = 0;
};

}  // namespace vesperkit::util
