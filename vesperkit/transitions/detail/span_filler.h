#pragma once
// Filled triangles as sorted, disjoint spans of columns per row, for the star. Corners may lie
// anywhere in int range: edges are traced in 64 bits and only the rows and columns on the surface
// are stepped, so the work is bounded by the surface whatever the coordinates.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vesperkit::transitions {

struct Span {
    int start, count;
};

class SpanFiller {
public:
    // False for a negative size.
    bool resize(int width, int height);
    void clear();
    void fill_triangle(int x0, int y0, int x1, int y1, int x2, int y2);
    const std::vector<Span>& row(int y) const { return rows_[size_t(y)]; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void take(int64_t y, int64_t x);
    void take_rows(int64_t from_row, int64_t to_row, int64_t x);  // every row between, both inclusive
    void trace(int64_t xa, int64_t ya, int64_t xb, int64_t yb);
    void add(int y, int lo, int hi);

    int width_ = 0, height_ = 0;
    std::vector<int64_t> leftmost_, rightmost_;
    std::vector<std::vector<Span>> rows_;
};

}  // namespace vesperkit::transitions
