/*
 * Builds a 256-by-256 byte table whose cell (a, b), stored row by row, is a times b over 255,
 * rounded.
 */
#include "vesperkit/transitions/detail/product_table.h"

#include <cstddef>
#include <new>

namespace vesperkit::transitions {

bool ProductTable::build() {
    std::vector<uint8_t> cells;
    try {
        cells.resize(256 * 256);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) cells[std::size_t(a) * 256 + std::size_t(b)] = uint8_t(int(a * b / 255.0 + 0.5));
    cells_.swap(cells);
    return true;
}

}  // namespace vesperkit::transitions
