#include "vesperkit/util/csv_cells.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vesperkit::util {
namespace {

// Changed cells are folded into the buffer once they outnumber this share of all cells (and a
// floor, so small tables are not rebuilt on every change): each fold costs one pass over the
// table, paid for by the changes that led to it.
constexpr size_t kEditsFloor = 4096;
constexpr size_t kEditsShare = 8;

// Cells added one by one end in a comma: any byte would do, the text's length is the stride less
// one.
constexpr uint8_t kCellEnd = ',';

}  // namespace

void CsvCells::reserve(size_t cells, size_t text_bytes, size_t rows) {
    entries_.reserve(std::min(cells, kMaxEntries));
    marks_.reserve(std::min(cells, kMaxEntries) / kEntriesPerMark + 1);
    text_.reserve(std::min(text_bytes, kMaxTextBytes));
    blocks_.reserve(std::min(rows, kMaxRows) / kRowsPerBlock + 1);
}

void CsvCells::push_entry(uint16_t word, size_t stride) {
    const size_t e = entries_.size();
    if (e % kEntriesPerMark == 0) marks_.push_back(static_cast<uint32_t>(text_.size() - stride));
    if ((word & kStrideMask) == kIrregular) irregular_.push_back({static_cast<uint32_t>(e), static_cast<uint32_t>(stride), 0});
    entries_.push_back(word);
}

bool CsvCells::add_cell(std::string_view bytes) {
    const size_t begin = text_.size();
    // One entry is kept free for end_row() of a row without cells.
    if (bytes.size() >= kMaxTextBytes - begin || entries_.size() + 1 >= kMaxEntries) return false;
    text_.append(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    text_.push_back(kCellEnd);
    const size_t stride = bytes.size() + 1;
    push_entry(stride <= kMaxStride ? static_cast<uint16_t>(stride) : kIrregular, stride);
    if (entries_.back() == kIrregular) irregular_.back().length = static_cast<uint32_t>(bytes.size());
    return true;
}

bool CsvCells::end_row() {
    if (row_count_ >= kMaxRows || entries_.size() >= kMaxEntries) return false;
    if (row_count_ % kRowsPerBlock == 0) blocks_.push_back(static_cast<uint32_t>(row_begin_));
    const size_t cells = entries_.size() - row_begin_;
    if (cells == 0) {
        push_entry(kIrregular, 0);
        irregular_.back().length = kNoCell;
    } else if (const size_t stride = entries_.back(); stride != kIrregular && stride >= 2 &&
                                                      text_[text_.size() - 2] == '\r') {
        // A CR ending the last cell of a row would be taken for the CR of a line end.
        irregular_.push_back({static_cast<uint32_t>(entries_.size() - 1), static_cast<uint32_t>(stride),
                              static_cast<uint32_t>(stride - 1)});
        entries_.back() = kIrregular;
    }
    entries_.back() |= kRowEnd;
    widest_ = std::max(widest_, cells);
    ++row_count_;
    row_begin_ = entries_.size();
    return true;
}

void CsvCells::adopt_file(LargeArray<uint8_t>&& bytes, size_t entries) {
    entries_.reserve(entries);
    text_ = std::move(bytes);
}

uint16_t* CsvCells::grow_entry_words(size_t written, size_t entries) {
    entries_.set_size(written);
    entries_.reserve(entries);
    return entries_.data();
}

void CsvCells::add_irregular(size_t entry, size_t stride, size_t length) {
    irregular_.push_back({static_cast<uint32_t>(entry), static_cast<uint32_t>(stride), static_cast<uint32_t>(length)});
}

void CsvCells::add_irregulars(const Irregular* entries, size_t count) {
    irregular_.insert(irregular_.end(), entries, entries + count);
}

namespace {

size_t count_bits(uint32_t bits) {
    bits -= (bits >> 1) & 0x55555555u;
    bits = (bits & 0x33333333u) + ((bits >> 2) & 0x33333333u);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0Fu;
    return (bits * 0x01010101u) >> 24;
}

// Whether `zeros` (set bits) holds a run of at least `length` (1 or more) set bits.
bool has_run(uint32_t zeros, size_t length) {
    size_t have = 1;
    for (; have * 2 <= length; have *= 2) zeros &= zeros >> have;
    if (have < length) zeros &= zeros >> (length - have);
    return zeros != 0;
}

}  // namespace

void CsvCells::index_entries(size_t count, bool wide) {
    entries_.set_size(count);
    const size_t groups = (count + kEntriesPerMark - 1) / kEntriesPerMark;
    marks_.reserve(groups);
    marks_.set_size(groups);
    IndexState state;
#if defined(__x86_64__)
    const size_t full_end = count - count % kEntriesPerMark;
    // The wide pass indexes at most one row a group and writes one more that is not kept; groups
    // of blank runs left to the plain pass may index more, so the room is grown as they take it,
    // at least doubled each time.
    size_t block_room = 0;
    // The wide pass reads two entries past the side list's last.
    const size_t irregular_count = irregular_.size();
    if (wide) irregular_.resize(irregular_count + 2);
#else
    (void)wide;
#endif
    for (size_t group = 0; group < count; group += kEntriesPerMark) {
#if defined(__x86_64__)
        if (wide && group < full_end) {
            if (const size_t need = blocks_.size() + (full_end - group) / kEntriesPerMark + 1; need > block_room) {
                block_room = std::max(need, 2 * block_room);
                blocks_.reserve(block_room);
            }
            size_t written = 0;
            group = index_groups_avx512(entries_.data(), group, full_end, irregular_.data(), marks_.data(),
                                        blocks_.data() + blocks_.size(), written, state);
            blocks_.set_size(blocks_.size() + written);
            if (group == count) break;
        }
#endif
        index_group(group, std::min(count, group + kEntriesPerMark), state);
    }
#if defined(__x86_64__)
    irregular_.resize(irregular_count);
#endif
    row_count_ = state.rows;
    widest_ = state.widest;
    row_begin_ = count;
}

void CsvCells::index_group(size_t group, size_t group_end, IndexState& state) {
    const uint16_t* const words = entries_.data();
    size_t offset = state.offset;
    size_t rows = state.rows;
    size_t widest = state.widest;
    size_t row_first = state.row_first;
    size_t next_irregular = state.next_irregular;
    marks_[group / kEntriesPerMark] = static_cast<uint32_t>(offset);
    const GroupSums sums =
        group_end - group == kEntriesPerMark ? sum_group(words + group) : GroupSums{0, 0, 0, true};
    if (!sums.runs) {
        offset += sums.strides;
        for (uint32_t irregular = sums.irregular; irregular != 0; irregular &= irregular - 1)
            offset += irregular_[next_irregular++].stride;
        if (const uint32_t ends = sums.row_ends; ends != 0) {
            // Rows are few beside cells, and most are no wider than the widest before them: each
            // is visited only when the row that starts an index block ends here, or when a run of
            // entries between two row ends is long enough to make a wider row.
            const size_t ending = count_bits(ends);
            const size_t to_block = (kRowsPerBlock - rows % kRowsPerBlock) % kRowsPerBlock;
            const int last = 31 - __builtin_clz(ends);
            const bool wider_inside = widest < kEntriesPerMark && (ends & (ends - 1)) != 0 &&
                                      has_run(~ends & ((uint32_t{1} << last) - 1) & ~((ends & (0 - ends)) * 2 - 1), widest);
            widest = std::max(widest, group + static_cast<size_t>(__builtin_ctz(ends)) + 1 - row_first);
            if (to_block < ending || wider_inside) {
                for (uint32_t left = ends; left != 0; left &= left - 1) {
                    const size_t e = group + static_cast<size_t>(__builtin_ctz(left));
                    widest = std::max(widest, e + 1 - row_first);
                    if (rows % kRowsPerBlock == 0) blocks_.push_back(static_cast<uint32_t>(row_first));
                    ++rows;
                    row_first = e + 1;
                }
            } else {
                rows += ending;
                row_first = group + static_cast<size_t>(last) + 1;
            }
        }
    } else {
        for (size_t e = group; e < group_end; ++e) {
            const uint16_t word = words[e];
            if (word & kRun) {
                // Runs begin at a row and never reach past the next indexed one.
                if (rows % kRowsPerBlock == 0) blocks_.push_back(static_cast<uint32_t>(e));
                rows += (word & kRunRowsMask) + size_t{1};
                widest = std::max<size_t>(widest, 1);
                row_first = e + 1;
                offset += run_stride(word);
                continue;
            }
            const size_t stride = word & kStrideMask;
            offset += stride == kIrregular ? irregular_[next_irregular++].stride : stride;
            if (word & kRowEnd) {
                widest = std::max(widest, e + 1 - row_first);
                if (rows % kRowsPerBlock == 0) blocks_.push_back(static_cast<uint32_t>(row_first));
                ++rows;
                row_first = e + 1;
            }
        }
    }
    state = {offset, rows, widest, row_first, next_irregular};
}

CsvCells::GroupSums CsvCells::sum_group(const uint16_t* words) {
#if defined(__SSE2__)
    const __m128i low_bits = _mm_set1_epi16(0x7FFF);
    const __m128i irregular_word = _mm_set1_epi16(kIrregular);
    const __m128i run = _mm_set1_epi16(kRun);
    const __m128i ones = _mm_set1_epi16(1);
    __m128i runs = _mm_setzero_si128();
    __m128i sums = _mm_setzero_si128();
    uint32_t row_ends = 0;
    uint32_t irregular = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i word = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + 8 * i));
        runs = _mm_or_si128(runs, _mm_cmpeq_epi16(_mm_and_si128(word, run), run));
        const __m128i is_irregular = _mm_cmpeq_epi16(_mm_and_si128(word, low_bits), irregular_word);
        // Irregular entries keep their strides in the side list: they count nothing here.
        const __m128i strides = _mm_andnot_si128(is_irregular, _mm_and_si128(word, _mm_set1_epi16(kStrideMask)));
        sums = _mm_add_epi32(sums, _mm_madd_epi16(strides, ones));
        const auto ends = static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(_mm_srai_epi16(word, 15), is_irregular)));
        row_ends |= (ends & 0xFF) << (8 * i);
        irregular |= (ends >> 8) << (8 * i);
    }
    sums = _mm_add_epi32(sums, _mm_shuffle_epi32(sums, _MM_SHUFFLE(1, 0, 3, 2)));
    sums = _mm_add_epi32(sums, _mm_shuffle_epi32(sums, _MM_SHUFFLE(2, 3, 0, 1)));
    return {static_cast<size_t>(_mm_cvtsi128_si32(sums)), row_ends, irregular, _mm_movemask_epi8(runs) != 0};
#else
    GroupSums sums{0, 0, 0, false};
    for (size_t i = 0; i < kEntriesPerMark; ++i) {
        const uint16_t word = words[i];
        sums.runs = sums.runs || (word & kRun) != 0;
        if ((word & kStrideMask) == kIrregular) sums.irregular |= uint32_t{1} << i;
        else sums.strides += word & kStrideMask;
        sums.row_ends |= static_cast<uint32_t>(word >> 15) << i;
    }
    return sums;
#endif
}

const CsvCells::Irregular& CsvCells::irregular_of(size_t e) const {
    return *std::lower_bound(irregular_.begin(), irregular_.end(), e,
                             [](const Irregular& irregular, size_t entry) { return irregular.entry < entry; });
}

size_t CsvCells::entry_stride(size_t e) const {
    const uint16_t word = entries_[e];
    if (word & kRun) return run_stride(word);
    const size_t stride = word & kStrideMask;
    return stride == kIrregular ? irregular_of(e).stride : stride;
}

CsvCells::RowSpot CsvCells::find_row(size_t row) const {
    size_t e;
    size_t r;
    // Reading row after row: start from the row before, not from the block.
    if (cached_row_ <= row && cached_row_ / kRowsPerBlock == row / kRowsPerBlock) {
        e = cached_.first;
        r = cached_row_ - cached_.run_row;
    } else {
        e = blocks_[row / kRowsPerBlock];
        r = row - row % kRowsPerBlock;
    }
    for (;;) {
        const uint16_t word = entries_[e];
        if (word & kRun) {
            const size_t rows = (word & kRunRowsMask) + size_t{1};
            if (row < r + rows) return {e, e + 1, row - r};
            r += rows;
            ++e;
            continue;
        }
        size_t end = e;
        while ((entries_[end] & kRowEnd) == 0) ++end;
        if (r == row) return {e, end + 1, 0};
        ++r;
        e = end + 1;
    }
}

size_t CsvCells::row_size(size_t row) const {
    if (row >= row_count_) return 0;
    if (row != cached_row_) {
        cached_ = find_row(row);
        cached_row_ = row;
    }
    const size_t size = cached_.end - cached_.first;
    const uint16_t word = entries_[cached_.first];
    const bool no_cell = size == 1 && (word & kRun) == 0 && (word & kStrideMask) == kIrregular &&
                         irregular_of(cached_.first).length == kNoCell;
    return no_cell ? 0 : size;
}

std::optional<std::string_view> CsvCells::cell(size_t row, size_t column) const {
    if (column >= row_size(row)) return std::nullopt;
    const size_t e = cached_.first + column;
    const uint16_t word = entries_[e];
    if (word & kRun) return text_at(edit_key(e, cached_.run_row), 0, 0);
    const size_t mark = e / kEntriesPerMark;
    size_t begin = marks_[mark];
    for (size_t before = mark * kEntriesPerMark; before < e; ++before) begin += entry_stride(before);
    const size_t length =
        (word & kStrideMask) == kIrregular ? irregular_of(e).length : regular_length(word, begin);
    return text_at(edit_key(e, 0), begin, length);
}

bool CsvCells::set(size_t row, size_t column, std::string_view text) {
    if (column >= row_size(row)) return false;
    const uint64_t key = edit_key(cached_.first + column, cached_.run_row);
    // Built before the table changes, so running out of memory leaves the cell as it was.
    std::string copy(text);
    edits_.insert_or_assign(key, std::move(copy));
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
    if (edits_.empty()) text = text_bytes();
    else walk([&](std::string_view cell) { text += cell.size() + 1; }, [] {});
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
