/*
 * Reads and writes WAI tables. The header holds four-byte fields at offsets 0, 4, 8 and 12: magic,
 * version, rows and columns, little-endian. Signed 32-bit values follow, rows × columns of them.
 * parse_wai checks every count before it allocates and replaces the caller's table only on
 * success; write_wai produces the same layout.
 */
#include "host/wai_table.h"

#include <cstring>

namespace host {
namespace {

constexpr uint8_t kMagic[4] = {'W', 'A', 'I', 0};

uint32_t read_u32(const uint8_t* p) {
    // Little-endian: the bytes 01 02 00 00 read as 0x0201.
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void append_u32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

}  // namespace

WaiError parse_wai(std::span<const uint8_t> bytes, WaiTable& table) {
    if (bytes.size() < kWaiHeaderSize) return WaiError::kFileTooShort;
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return WaiError::kMagicWrong;
    const uint32_t version = read_u32(bytes.data() + 4);
    const uint32_t rows = read_u32(bytes.data() + 8);
    const uint32_t columns = read_u32(bytes.data() + 12);
    // Zero columns, or more than kMaxColumns, is refused.
    if (columns == 0 || columns > kMaxColumns) return WaiError::kColumnsImpossible;
    // Counts are checked against the bytes that are there before anything is allocated; in 64 bits,
    // so that no product of two forged counts can wrap.
    const uint64_t body = bytes.size() - kWaiHeaderSize;
    // 3 rows of 4 columns need exactly 48 body bytes; one byte more or less fails.
    if (uint64_t{rows} * columns * 4 != body) return WaiError::kSizeMismatch;
    // Parsed into a local first, so the caller's table is untouched on any error.
    WaiTable parsed;
    parsed.version = version;
    parsed.columns = columns;
    parsed.values.resize(static_cast<size_t>(body / 4));
    for (size_t i = 0; i < parsed.values.size(); ++i)
        parsed.values[i] = static_cast<int32_t>(read_u32(bytes.data() + kWaiHeaderSize + 4 * i));
    table = std::move(parsed);
    return WaiError::kNone;
}

std::vector<uint8_t> write_wai(const WaiTable& table) {
    std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
    append_u32(out, table.version);
    append_u32(out, table.rows());
    append_u32(out, table.columns);
    // Writes exactly rows() × columns values, the count parse_wai checks against the file size.
    for (uint32_t i = 0; i < table.rows() * table.columns; ++i) append_u32(out, static_cast<uint32_t>(table.values[i]));
    return out;
}

}  // namespace host
