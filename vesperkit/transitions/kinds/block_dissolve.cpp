// The block dissolve (24): each 16 x 16 block switches from old to new when the rate passes its
// random level, drawn once at Begin from the library's generator.
#include <stdexcept>

#include "vesperkit/transitions/detail/kinds.h"
#include "vesperkit/transitions/detail/numeric.h"

using namespace vesperkit::transitions;

bool CTransitionBlockDissolve::Begin(int width, int height) {
    // The table has a byte for every pixel of the size rounded up to whole blocks; a row of blocks
    // reads every sixteenth table row. Its fill makes one random call per byte.
    const int64_t columns = (int64_t(width) + 15) & ~int64_t(15), rows = (int64_t(height) + 15) & ~int64_t(15);
    if (columns <= 0 || rows <= 0 || columns > 2147483647 || rows > 2147483647) return false;
    std::vector<uint8_t> table;
    try {
        table.resize(size_t(columns) * size_t(rows));
    } catch (const std::exception&) {  // out of memory, or a size beyond what a vector holds
        return false;
    }
    for (auto& level : table) level = uint8_t(random_.next());
    table_.swap(table);
    columns_ = int(columns);
    rows_ = int(rows);
    return true;
}

bool CTransitionBlockDissolve::End() {
    table_.clear();
    table_.shrink_to_fit();
    return true;
}

void CTransitionBlockDissolve::draw(const Frame& f, float rate) {
    const int t = trunc_int(rate * 255.0);
    for (int64_t y = 0; y < f.height; ++y)
        for (int64_t x = 0; x < f.width; ++x) {
            // A block whose level is 255 would never switch; at the end every block is new.
            const bool old = !table_.empty() && t < 255 && table_[size_t(y / 16) * size_t(columns_) + size_t(x / 16)] >= t;
            put_colour(f.to.at(x, y), old ? f.prev.at(x, y) : f.next.at(x, y));
        }
}
