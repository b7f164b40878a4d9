#pragma once
// Bounded reading of little-endian save data: every read checks the bytes that remain and fails
// rather than run past the end, so counts can be checked against what is left before anything is
// allocated.
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

namespace vesperkit::adv {

class ByteStreamReader {
public:
    explicit ByteStreamReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t remaining() const { return bytes_.size() - pos_; }

    bool read_u32(uint32_t& out) {
        if (remaining() < 4) return false;
        const uint8_t* p = bytes_.data() + pos_;
        out = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        pos_ += 4;
        return true;
    }
    bool read_i32(int32_t& out) {
        uint32_t u;
        if (!read_u32(u)) return false;
        out = std::bit_cast<int32_t>(u);
        return true;
    }
    bool read_f32(float& out) {
        uint32_t u;
        if (!read_u32(u)) return false;
        out = std::bit_cast<float>(u);
        return true;
    }
    // A 32-bit truth value: only 0 and 1 are truth values, anything else is damage.
    bool read_bool(bool& out) {
        uint32_t u;
        if (!read_u32(u) || u > 1) return false;
        out = u == 1;
        return true;
    }
    bool read_u8(uint8_t& out) {
        if (remaining() < 1) return false;
        out = bytes_[pos_++];
        return true;
    }
    // Bytes up to a 0 byte, which must lie inside the data; the 0 is consumed.
    bool read_string(std::string& out) {
        const uint8_t* start = bytes_.data() + pos_;
        const void* end = std::memchr(start, 0, remaining());
        if (!end) return false;
        const size_t length = size_t(static_cast<const uint8_t*>(end) - start);
        out.assign(reinterpret_cast<const char*>(start), length);
        pos_ += length + 1;
        return true;
    }
    // A count of items of at least item_bytes each: fails when that many cannot fit in what is
    // left, so the caller may allocate for it.
    bool read_count(uint32_t& out, size_t item_bytes) {
        return read_u32(out) && out <= remaining() / item_bytes;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

}  // namespace vesperkit::adv
