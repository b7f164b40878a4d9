#include "vesperkit/adv/int_save_array.h"

#include <climits>

namespace vesperkit::adv {

std::optional<std::vector<int32_t>> read_int_save(IArray* array) {
    // Another element type would hand out interfaces where ints are read.
    if (!array || array->GetType() != kScriptInt || array->GetRank() != 1) return std::nullopt;
    const int count = array->GetNumof();
    if (count < 1) return std::nullopt;
    std::vector<int32_t> data(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const auto* element = static_cast<const int32_t*>(array->GetElement(i));
        if (!element) return std::nullopt;
        data[static_cast<size_t>(i)] = *element;
    }
    return data;
}

bool write_int_save(IArray* array, std::span<const int32_t> data) {
    if (!array || data.size() > static_cast<size_t>(INT_MAX)) return false;
    // An int array, or one never given a size (type 14, no dimensions), which the resize makes one.
    const int type = array->GetType();
    if (type != kScriptInt && !(type == kScriptIntArray && array->GetRank() == -1)) return false;
    int count = static_cast<int>(data.size());
    if (!array->Realloc(&count, 1) || array->GetNumof() != static_cast<int>(data.size())) return false;
    for (int i = 0; i < count; ++i) array->SetInt(i, data[static_cast<size_t>(i)]);
    // The set has no answer of its own: an element that does not hold its value was refused.
    for (int i = 0; i < count; ++i) {
        const auto* element = static_cast<const int32_t*>(array->GetElement(i));
        if (!element || *element != data[static_cast<size_t>(i)]) return false;
    }
    return true;
}

}  // namespace vesperkit::adv
