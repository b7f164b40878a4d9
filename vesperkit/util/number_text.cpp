/*
 * Turns an int into text with one of two symbol sets, half-width or full-width, padded to a
 * minimum width with zeros or spaces. A minus sign goes before zero padding and after space
 * padding.
 */
#include "vesperkit/util/number_text.h"

#include <cstdint>

#include "platform/cp932_literal.h"

using namespace platform::literals;

namespace vesperkit::util {

const NumberSymbols kHalfWidthSymbols = {
    {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, "-", "0", " "};

const NumberSymbols kFullWidthSymbols = {
    {"０"_cp932, "１"_cp932, "２"_cp932, "３"_cp932, "４"_cp932, "５"_cp932, "６"_cp932, "７"_cp932, "８"_cp932,
     "９"_cp932},
    "－"_cp932,
    "０"_cp932,
    "　"_cp932};

std::string number_to_text(int value, int width, bool zero_fill, const NumberSymbols& symbols) {
    const bool negative = value < 0;
    // Unsigned negation: INT_MIN's magnitude does not fit an int.
    uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    // Ten slots are enough because 2^32 - 1, the largest magnitude, has ten decimal digits.
    int digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<int>(magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);

    const int characters = count + (negative ? 1 : 0);
    // A width of -1, or one no larger than the text, adds no padding. For -42 with width 5,
    // characters is 3 and fill is 2, giving "-0042" with zero fill or "  -42" with space fill.
    const int fill = width != -1 && width > characters ? width - characters : 0;
    const std::string_view& filler = zero_fill ? symbols.zero_fill : symbols.space_fill;

    std::string out;
    out.reserve(static_cast<size_t>(characters + fill) * symbols.digits[0].size());
    if (negative && zero_fill) out += symbols.minus;
    for (int i = 0; i < fill; ++i) out += filler;
    if (negative && !zero_fill) out += symbols.minus;
    while (count > 0) out += symbols.digits[digits[--count]];
    return out;
}

}  // namespace vesperkit::util
