#include "vesperkit/transitions/detail/span_filler.h"

#include <algorithm>
#include <limits>

namespace vesperkit::transitions {

bool SpanFiller::resize(int width, int height) {
    if (width < 0 || height < 0) return false;
    width_ = width;
    height_ = height;
    leftmost_.assign(size_t(height), 0);
    rightmost_.assign(size_t(height), 0);
    rows_.assign(size_t(height), {});
    return true;
}

void SpanFiller::clear() {
    for (auto& row : rows_) row.clear();
}

void SpanFiller::take(int64_t y, int64_t x) {
    if (y < 0 || y >= height_) return;
    leftmost_[size_t(y)] = std::min(leftmost_[size_t(y)], x);
    rightmost_[size_t(y)] = std::max(rightmost_[size_t(y)], x);
}

void SpanFiller::take_rows(int64_t from_row, int64_t to_row, int64_t x) {
    const int64_t lo = std::max<int64_t>(std::min(from_row, to_row), 0);
    const int64_t hi = std::min<int64_t>(std::max(from_row, to_row), int64_t(height_) - 1);
    for (int64_t y = lo; y <= hi; ++y) take(y, x);
}

// Rows are carried in 20.12 fixed point along the longer axis of the edge. Off the surface only
// which rows an edge passes matters, not how far out it runs: an x-major edge moves less than one
// row per column, so its part left of column 0 reaches every row between its two ends there, and
// those rows take column -1 (right of the surface, column W), which clamps exactly as the far
// columns would.
void SpanFiller::trace(int64_t xa, int64_t ya, int64_t xb, int64_t yb) {
    const int64_t dx = xb - xa, dy = yb - ya;
    if (dy == 0) {
        take(ya, xa);
        take(ya, xb);
        return;
    }
    if (dx == 0) {
        take_rows(std::min(ya, yb), std::max(ya, yb) - 1, xa);
        return;
    }
    if ((dy < 0 ? -dy : dy) < (dx < 0 ? -dx : dx)) {
        const int64_t xs = std::min(xa, xb), xe = std::max(xa, xb), ys = xa < xb ? ya : yb;
        const int64_t step = dy * 4096 / dx;
        auto row_at = [&](int64_t x) { return (ys * 4096 + (x - xs) * step) >> 12; };
        if (xs < 0) take_rows(row_at(xs), row_at(std::min<int64_t>(xe, -1)), -1);
        for (int64_t x = std::max<int64_t>(xs, 0); x <= std::min<int64_t>(xe, int64_t(width_) - 1); ++x)
            take(row_at(x), x);
        if (xe >= width_) take_rows(row_at(std::max<int64_t>(xs, width_)), row_at(xe), width_);
        return;
    }
    const int64_t ys = std::min(ya, yb), ye = std::max(ya, yb), xs = ya < yb ? xa : xb;
    const int64_t step = dx * 4096 / dy;
    for (int64_t y = std::max<int64_t>(ys, 0); y <= std::min<int64_t>(ye, int64_t(height_) - 1); ++y)
        take(y, (xs * 4096 + (y - ys) * step) >> 12);
}

void SpanFiller::add(int y, int lo, int hi) {
    auto& spans = rows_[size_t(y)];
    std::vector<Span> merged;
    merged.reserve(spans.size() + 1);
    bool placed = false;
    for (const Span& s : spans) {
        const int s_hi = s.start + s.count - 1;
        if (s_hi + 1 < lo) {
            merged.push_back(s);
        } else if (s.start > hi + 1) {
            if (!placed) merged.push_back({lo, hi - lo + 1}), placed = true;
            merged.push_back(s);
        } else {
            lo = std::min(lo, s.start);
            hi = std::max(hi, s_hi);
        }
    }
    if (!placed) merged.push_back({lo, hi - lo + 1});
    // Spans before the new one stay in front of it: keep the list sorted.
    std::sort(merged.begin(), merged.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    spans.swap(merged);
}

void SpanFiller::fill_triangle(int x0, int y0, int x1, int y1, int x2, int y2) {
    int64_t top = std::min({y0, y1, y2}), bottom = std::max({y0, y1, y2});
    if (top >= height_ || bottom < 0) return;
    top = std::max<int64_t>(top, 0);
    bottom = std::min<int64_t>(bottom, int64_t(height_) - 1);
    for (int64_t y = top; y <= bottom; ++y) {
        leftmost_[size_t(y)] = std::numeric_limits<int64_t>::max();
        rightmost_[size_t(y)] = std::numeric_limits<int64_t>::min();
    }
    trace(x0, y0, x1, y1);
    trace(x1, y1, x2, y2);
    trace(x2, y2, x0, y0);
    for (int64_t y = top; y <= bottom; ++y) {
        const int64_t l = leftmost_[size_t(y)], r = rightmost_[size_t(y)];
        if (l > r || l >= width_ || r < 0) continue;
        add(int(y), int(std::max<int64_t>(l, 0)), int(std::min<int64_t>(r, int64_t(width_) - 1)));
    }
}

}  // namespace vesperkit::transitions
