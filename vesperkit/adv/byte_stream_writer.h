#pragma once
// Little-endian save data, the counterpart of ByteStreamReader.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace vesperkit::adv {

class ByteStreamWriter {
public:
    void put_u32(uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(uint8_t(v >> shift));
    }
    void put_i32(int32_t v) { put_u32(std::bit_cast<uint32_t>(v)); }
    void put_f32(float v) { put_u32(std::bit_cast<uint32_t>(v)); }
    void put_bool(bool v) { put_u32(v ? 1 : 0); }
    void put_u8(uint8_t v) { bytes_.push_back(v); }
    // The bytes up to the first 0 and one closing 0 byte: a reader sees the same string.
    void put_string(const std::string& s) {
        const size_t length = std::min(s.find('\0'), s.size());
        bytes_.insert(bytes_.end(), s.begin(), s.begin() + std::string::difference_type(length));
        bytes_.push_back(0);
    }
    // 0 bytes up to a multiple of 4.
    void pad4() {
        while (bytes_.size() % 4) bytes_.push_back(0);
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace vesperkit::adv
