#pragma once
// The table file the table loader reads (the sound-effect table beside the wave archive is one):
// a small binary layout of our own, described in docs/wai-format.md. All numbers little-endian.
//
//   0  4 bytes  magic "WAI" and a zero byte
//   4  uint32   version
//   8  uint32   row count
//  12  uint32   numbers per row, 1 to kMaxColumns
//  16  int32    row 0 number 0, row 0 number 1, ... row count x numbers per row values
//
// The file is exactly that long: a file cut short or with bytes after the last row is refused.
#include <cstdint>
#include <span>
#include <vector>

namespace host {

struct WaiTable {
    uint32_t version = 1;
    uint32_t columns = 4;
    std::vector<int32_t> values;  // row after row

    uint32_t rows() const { return columns ? static_cast<uint32_t>(values.size() / columns) : 0; }
    // The number at (row, column); 0 outside the table, as the table loader answers.
    int32_t at(int row, int column) const {
        if (row < 0 || column < 0 || static_cast<uint32_t>(row) >= rows() || static_cast<uint32_t>(column) >= columns)
            return 0;
        return values[static_cast<size_t>(row) * columns + static_cast<size_t>(column)];
    }
};

enum class WaiError {
    kNone,
    kFileTooShort,      // not even the 16-byte header
    kMagicWrong,
    kColumnsImpossible,  // 0 or more than kMaxColumns numbers per row
    kSizeMismatch,      // the counts do not match the bytes that follow the header
};

inline constexpr uint32_t kMaxColumns = 64;
inline constexpr size_t kWaiHeaderSize = 16;

WaiError parse_wai(std::span<const uint8_t> bytes, WaiTable& table);
std::vector<uint8_t> write_wai(const WaiTable& table);

}  // namespace host
