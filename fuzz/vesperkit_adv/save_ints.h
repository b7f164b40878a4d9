#pragma once
// Fuzz input as save data: each four bytes one little-endian int, as a script array holds them.
#include <cstddef>
#include <cstdint>
#include <vector>

inline std::vector<int32_t> save_ints(const uint8_t* data, size_t size) {
    std::vector<int32_t> ints(size / 4);
    for (size_t i = 0; i < ints.size(); ++i)
        ints[i] = static_cast<int32_t>(uint32_t(data[4 * i]) | uint32_t(data[4 * i + 1]) << 8 |
                                       uint32_t(data[4 * i + 2]) << 16 | uint32_t(data[4 * i + 3]) << 24);
    return ints;
}
