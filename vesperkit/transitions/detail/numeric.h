#pragma once
// Number conversions of the transitions. Rates come from scripts unchecked: NaN, infinities and
// values far outside 0-1 reach every formula, so each float-to-int step saturates instead of being
// undefined, and table rows and remainders are kept in range.
#include <cstdint>

namespace vesperkit::transitions {

// Truncation toward zero; NaN gives 0, values beyond int give its nearest limit.
inline int trunc_int(double v) {
    if (v != v) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

// A product-table row or opacity: 0-255.
inline int byte_level(int64_t v) { return v < 0 ? 0 : v > 255 ? 255 : static_cast<int>(v); }

// The remainder of v by m (> 0), never negative.
inline int64_t wrap(int64_t v, int64_t m) {
    const int64_t r = v % m;
    return r < 0 ? r + m : r;
}

inline int64_t clamp64(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// The engine's degrees-to-radians factor, in single precision.
constexpr float kPi = 3.1415927f;

}  // namespace vesperkit::transitions
