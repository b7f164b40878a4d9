#pragma once
// A table's cells kept compactly, for tables of millions of rows. The cells stay where they are in
// one buffer (for a loaded table, the file's own bytes), each followed by what ended it, and one
// 16-bit entry word per cell says how far the next cell begins from this one (its stride) and
// whether the cell closes its row. A cell's text is its stride less the byte that ended it, and
// less the CR of a CR LF when it closes its row. Where a cell begins is the sum of the strides
// before it, from a mark kept every kEntriesPerMark entries; a row is found from an index word
// kept every kRowsPerBlock rows, and the row found last is remembered, so reading cells row by
// row stays cheap.
//
// Two kinds of entry break that pattern, both rare:
// - An irregular entry keeps its stride and exact text length in a side list: a quoted cell, whose
//   text was unescaped in place at the start of its bytes; a cell cut by a zero byte; a cell too
//   long for the stride field; a row without cells; a cell whose text ends in a CR that is its own.
// - A run entry stands for up to kRowsPerBlock blank lines (LF or CR LF), rows of one empty cell
//   each, so a file of blank lines costs a fraction of a byte per row. A run never reaches past a
//   multiple of kRowsPerBlock rows, so every indexed row is the first row of its entry.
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

#include "vesperkit/util/large_array.h"

namespace vesperkit::util {

using CsvRow = std::vector<std::string>;
using CsvTable = std::vector<CsvRow>;

class CsvCells {
public:
    // The buffer is addressed by 30-bit offsets: a table holds up to 1 GiB of cells and their ends.
    static constexpr size_t kMaxTextBytes = (size_t{1} << 30) - 1;
    // Rows are counted as ints by the scripts.
    static constexpr size_t kMaxRows = 0x7FFFFFFF;
    // Entries are numbered by 32-bit words in the row index.
    static constexpr size_t kMaxEntries = 0xFFFFFFFF;

    // The entry word: kRowEnd on the last entry of a row (and on runs); a run holds kRun, its
    // line end in kRunCrLf and its rows less one below; any other entry holds its stride in
    // kStrideMask, or kIrregular when the side list has it.
    static constexpr uint16_t kRowEnd = 0x8000;
    static constexpr uint16_t kRun = 0x4000;
    static constexpr uint16_t kRunCrLf = 0x20;
    static constexpr uint16_t kRunRowsMask = 0x1F;
    static constexpr uint16_t kStrideMask = 0x3FFF;
    static constexpr uint16_t kIrregular = kStrideMask;
    static constexpr size_t kMaxStride = kIrregular - 1;
    static constexpr size_t kRowsPerBlock = 32;
    static constexpr size_t kEntriesPerMark = 32;
    static constexpr uint16_t run_word(size_t rows, bool crlf) {
        return static_cast<uint16_t>(kRowEnd | kRun | (crlf ? kRunCrLf : 0) | (rows - 1));
    }

    // Building, row by row: cells, then end_row(). Capacities are hints that let a builder that
    // knows the sizes allocate once.
    void reserve(size_t cells, size_t text_bytes, size_t rows);
    // False, and nothing added, when the cell does not fit the limits above.
    bool add_cell(std::string_view bytes);
    // Closes the row begun by the cells added since the last end_row(); false beyond kMaxRows.
    bool end_row();

    // Building from a file, in place: the table takes the file's bytes as its buffer and room for
    // `entries` entry words (grown by grow_entry_words()), which the reader writes through
    // entry_words() in order; it tells each irregular entry, in order, through add_irregular() or
    // add_irregulars(). index_entries(count) then takes the first `count` words as the table's
    // (every row closed) and builds the lookups from them; `wide` lets it take groups of entries
    // 32 words a register where the processor has AVX-512 (BW, VBMI2) and BMI2, with the same
    // result.
    void adopt_file(LargeArray<uint8_t>&& bytes, size_t entries);
    uint8_t* buffer() { return text_.data(); }
    uint16_t* entry_words() { return entries_.data(); }
    // Room for `entries` words, the first `written` of them kept; returns where they now are.
    uint16_t* grow_entry_words(size_t written, size_t entries);
    void add_irregular(size_t entry, size_t stride, size_t length);
    // An irregular entry as the side list keeps it, for readers that tell many at once.
    struct Irregular {
        uint32_t entry;
        uint32_t stride;
        uint32_t length;  // of the text, or kNoCell for a row without cells
    };
    static constexpr uint32_t kNoCell = UINT32_MAX;
    void add_irregulars(const Irregular* entries, size_t count);
    void index_entries(size_t count, bool wide = false);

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
        size_t next_irregular = 0;
        for (size_t e = 0; e < entries_.size(); ++e) {
            const uint16_t word = entries_[e];
            if (word & kRun) {
                for (size_t r = 0; r <= (word & kRunRowsMask); ++r) {
                    on_cell(text_at(edit_key(e, r), begin, 0));
                    on_row_end();
                }
                begin += run_stride(word);
                continue;
            }
            size_t stride = word & kStrideMask;
            if (stride == kIrregular) {
                const Irregular& irregular = irregular_[next_irregular++];
                stride = irregular.stride;
                if (irregular.length != kNoCell) on_cell(text_at(edit_key(e, 0), begin, irregular.length));
            } else {
                on_cell(text_at(edit_key(e, 0), begin, regular_length(word, begin)));
            }
            begin += stride;
            if (word & kRowEnd) on_row_end();
        }
    }
    // The buffer's size: the cells' bytes and what ends them.
    size_t text_bytes() const { return text_.size(); }
    size_t cell_count() const { return entries_.size(); }

    // The cells as strings, for comparisons.
    CsvTable to_table() const;

private:
    // Where a row lies: its entries, and for a row of a run which of the run's rows it is.
    struct RowSpot {
        size_t first = 0;
        size_t end = 0;
        size_t run_row = 0;
    };

    // Of kEntriesPerMark entries: the strides of the regular ones, and which entries end rows,
    // which are irregular and whether any is a run (the rest is then not filled in).
    struct GroupSums {
        size_t strides;
        uint32_t row_ends;
        uint32_t irregular;
        bool runs;
    };
    static GroupSums sum_group(const uint16_t* words);
    // Where the index pass stands: where the next entry begins, the rows closed, the widest row so
    // far, the first entry of the open row and the next entry of the side list.
    struct IndexState {
        size_t offset = 0;
        size_t rows = 0;
        size_t widest = 0;
        size_t row_first = 0;
        size_t next_irregular = 0;
    };
    void index_group(size_t group, size_t group_end, IndexState& state);
    // The full groups from `group` up to `end` on AVX-512, built apart (csv_index_avx512.cpp): their
    // marks written from `marks` on and the entries of the rows they index from `blocks` on (room
    // for one a group, and one more). Stops at `end` or at the first group holding a run, and
    // returns where it stopped; `blocks_written` tells how many rows it indexed.
    static size_t index_groups_avx512(const uint16_t* words, size_t group, size_t end, const Irregular* irregular,
                                      uint32_t* marks, uint32_t* blocks, size_t& blocks_written, IndexState& state);
    static size_t run_stride(uint16_t word) {
        return ((word & kRunRowsMask) + size_t{1}) * ((word & kRunCrLf) ? 2 : 1);
    }
    // The text length of a regular entry whose cell begins at `begin`: a row's last cell ends in
    // a line end, whose CR is not text (cells whose own text ends in a CR are irregular).
    size_t regular_length(uint16_t word, size_t begin) const {
        const size_t stride = word & kStrideMask;
        const bool crlf = (word & kRowEnd) && stride >= 2 && text_[begin + stride - 2] == '\r';
        return stride - 1 - crlf;
    }
    // Changed cells are keyed by entry and, within a run, by row.
    static uint64_t edit_key(size_t entry, size_t run_row) { return uint64_t{entry} * kRowsPerBlock + run_row; }
    const Irregular& irregular_of(size_t e) const;
    size_t entry_stride(size_t e) const;
    RowSpot find_row(size_t row) const;
    // The entry's text, changed or in the buffer at `begin`.
    std::string_view text_at(uint64_t key, size_t begin, size_t length) const {
        if (!edits_.empty()) {
            if (auto edit = edits_.find(key); edit != edits_.end()) return edit->second;
        }
        return std::string_view(reinterpret_cast<const char*>(text_.data()) + begin, length);
    }
    void push_entry(uint16_t word, size_t stride);
    void fold_edits();

    LargeArray<uint8_t> text_;
    LargeArray<uint16_t> entries_;
    // Where entries 0, kEntriesPerMark, 2 × kEntriesPerMark… begin in text_.
    LargeArray<uint32_t> marks_;
    // The irregular entries, in entry order.
    std::vector<Irregular> irregular_;
    LargeArray<uint32_t> blocks_;  // the entry of rows 0, kRowsPerBlock, 2 × kRowsPerBlock…
    size_t row_count_ = 0;
    size_t widest_ = 0;
    size_t row_begin_ = 0;  // first entry of the row being built

    // Cells changed since the buffer was built, by edit_key().
    std::unordered_map<uint64_t, std::string> edits_;

    // The row looked up last.
    mutable size_t cached_row_ = SIZE_MAX;
    mutable RowSpot cached_;
};

}  // namespace vesperkit::util
