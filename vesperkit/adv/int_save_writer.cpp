/*
 * Appends the encodings that IntSaveReader's read_string, read_int_list and read_header take back.
 */
#include "vesperkit/adv/int_save_writer.h"

namespace vesperkit::adv {

void IntSaveWriter::put_string(std::string_view text) {
    for (char c : text) {
        if (c == '\0') break;
        data_.push_back(static_cast<int8_t>(c));
    }
    data_.push_back(0);
}

void IntSaveWriter::put_int_list(const std::vector<int32_t>& values) {
    data_.push_back(static_cast<int32_t>(values.size()));
    data_.insert(data_.end(), values.begin(), values.end());
}

void IntSaveWriter::put_header(const char (&magic)[4]) {
    // magic holds three letters and its closing 0, so four ints go out before the version.
    for (char letter : magic) data_.push_back(letter);
    data_.push_back(0);  // version
}

}  // namespace vesperkit::adv
