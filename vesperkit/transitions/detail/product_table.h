#pragma once
// The product table of the transitions: entry [a][b] = round(a * b / 255) for bytes a and b,
// computed as trunc(a * b / 255.0 + 0.5). Mixing two bytes at level a is T[a][x] + T[255 - a][y],
// which never exceeds 255.
#include <cstdint>
#include <vector>

namespace vesperkit::transitions {

class ProductTable {
public:
    // False when the 64 KiB block cannot be had; the table keeps its former state.
    bool build();
    bool built() const { return !cells_.empty(); }
    // The row of level a, a clamped to 0-255.
    const uint8_t* row(int64_t a) const { return cells_.data() + (a < 0 ? 0 : a > 255 ? 255 : a) * 256; }

private:
    std::vector<uint8_t> cells_;
};

}  // namespace vesperkit::transitions
