#pragma once
// Reads save data that a script int array held: untrusted, since a script or a damaged save file
// can put anything there. Every read is checked against the elements that remain, and every count
// against the smallest room its records can take, so nothing is allocated for data that is not
// there. A failed read leaves the position where it was and makes every later read fail too.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vesperkit::adv {

class IntSaveReader {
public:
    explicit IntSaveReader(std::span<const int32_t> data) : data_(data) {}

    bool read(int32_t& value);
    bool read_bool(bool& value);  // exactly 0 or 1
    // A count of records of which each takes at least `min_elements` elements: not negative and
    // small enough to fit in what remains.
    bool read_count(size_t& count, size_t min_elements);
    // Bytes stored one an element as signed 8-bit values (-128..127), ended by a 0 that must lie
    // inside the data.
    bool read_string(std::string& text);
    // A count, then that many ints.
    bool read_int_list(std::vector<int32_t>& values);
    // The three letters and 0 of a format's magic, then version 0.
    bool read_header(const char (&magic)[4]);

    bool failed() const { return failed_; }
    size_t remaining() const { return failed_ ? 0 : data_.size() - at_; }

private:
    bool fail() {
        failed_ = true;
        return false;
    }
    std::span<const int32_t> data_;
    size_t at_ = 0;
    bool failed_ = false;
};

}  // namespace vesperkit::adv
