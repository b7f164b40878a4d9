#pragma once
// The renderers' work layers: byte buffers that only grow and are reused for every image.
#include <cstdint>
#include <cstring>
#include <vector>

namespace vesperkit::text {

// Grows the layer to at least count bytes and clears the first count; false when memory runs out.
inline bool clear_layer(std::vector<uint8_t>& layer, size_t count) {
    try {
        if (layer.size() < count) layer.resize(count);
    } catch (...) {
        return false;
    }
    std::memset(layer.data(), 0, count);
    return true;
}

}  // namespace vesperkit::text
