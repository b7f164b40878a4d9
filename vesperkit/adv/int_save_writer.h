#pragma once
// Builds save data for a script int array, in the encoding IntSaveReader reads back.
#include <cstdint>
#include <string_view>
#include <vector>

namespace vesperkit::adv {

class IntSaveWriter {
public:
    void put(int32_t value) { data_.push_back(value); }
    void put_bool(bool value) { data_.push_back(value ? 1 : 0); }
    // One element a byte, as a signed 8-bit value (0x82 is stored as -126), then 0. A text holds
    // no 0 byte (script strings end there), so the first one ends it.
    void put_string(std::string_view text);
    void put_int_list(const std::vector<int32_t>& values);
    void put_header(const char (&magic)[4]);

    const std::vector<int32_t>& data() const { return data_; }

private:
    std::vector<int32_t> data_;
};

}  // namespace vesperkit::adv
