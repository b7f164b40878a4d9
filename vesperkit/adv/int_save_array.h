#pragma once
// Moves save data between the engine and a script int array (borrowed for the call).
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "interfaces/script_values.h"

namespace vesperkit::adv {

// Every element of a one-dimensional int array of at least one element, read one by one; nothing
// when the array is missing, of another kind, empty, or refuses to give an element.
std::optional<std::vector<int32_t>> read_int_save(IArray* array);

// Resizes an int array (or one never given a size) to the data, one dimension, and sets every
// element. False when the array is missing or of another kind, the data does not fit a script array, the resize is refused or an
// element does not hold its value afterwards (a refused set).
bool write_int_save(IArray* array, std::span<const int32_t> data);

// The array's save data through a decoder: its model, or nothing when the array cannot be read or
// the data does not decode.
template <class Decode>
auto load_int_save(IArray* array, Decode decode) -> decltype(decode(std::span<const int32_t>{})) {
    const auto data = read_int_save(array);
    if (!data) return std::nullopt;
    return decode(*data);
}

}  // namespace vesperkit::adv
