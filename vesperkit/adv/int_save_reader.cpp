/*
 * Reads the int encoding in order through one cursor, at_. Every failure goes through fail(),
 * which latches failed_. After that, remaining() reports 0, so each later read fails at once.
 */
#include "vesperkit/adv/int_save_reader.h"

namespace vesperkit::adv {

bool IntSaveReader::read(int32_t& value) {
    if (remaining() < 1) return fail();
    value = data_[at_++];
    return true;
}

bool IntSaveReader::read_bool(bool& value) {
    int32_t v = 0;
    if (!read(v)) return false;
    if (v != 0 && v != 1) return fail();
    value = v == 1;
    return true;
}

// The count itself is read first, so the check is against what follows it. With 3 elements left
// and min_elements 2, a count of 2 fails, since 3 / 2 is 1. A min_elements of 0 skips the check.
bool IntSaveReader::read_count(size_t& count, size_t min_elements) {
    int32_t v = 0;
    if (!read(v)) return false;
    if (v < 0) return fail();
    const size_t n = static_cast<size_t>(v);
    if (min_elements != 0 && n > remaining() / min_elements) return fail();
    count = n;
    return true;
}

bool IntSaveReader::read_string(std::string& text) {
    if (failed_) return false;
    size_t end = at_;
    // Scans ahead without moving at_, so a refused string consumes nothing.
    while (end < data_.size() && data_[end] != 0) {
        if (data_[end] < -128 || data_[end] > 127) return fail();
        ++end;
    }
    if (end == data_.size()) return fail();  // no closing 0 inside the data
    text.clear();
    text.reserve(end - at_);
    for (; at_ < end; ++at_) text.push_back(static_cast<char>(static_cast<uint8_t>(data_[at_])));
    ++at_;  // the closing 0
    return true;
}

bool IntSaveReader::read_int_list(std::vector<int32_t>& values) {
    size_t count = 0;
    // A minimum of 1 element a record keeps at_ + count within the data, so the range below cannot
    // run past its end.
    if (!read_count(count, 1)) return false;
    values.assign(data_.begin() + static_cast<std::ptrdiff_t>(at_),
                  data_.begin() + static_cast<std::ptrdiff_t>(at_ + count));
    at_ += count;
    return true;
}

bool IntSaveReader::read_header(const char (&magic)[4]) {
    for (char letter : magic) {
        int32_t v = 0;
        if (!read(v) || v != letter) return fail();
    }
    int32_t version = -1;
    if (!read(version) || version != 0) return fail();
    return true;
}

}  // namespace vesperkit::adv
