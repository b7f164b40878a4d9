/*
 * Picks the row routine that widens picture pixels from three bytes to four. The path limit is
 * read from the environment once, unless limit_picture_path set it first, and can be changed
 * later.
 */
#include "cinevane/picture_rows.h"

#include <atomic>
#include <cstring>

#include "platform/environment.h"

namespace cinevane {
namespace {

std::atomic<int> widest_path{-1};  // -1: not yet read from the environment

}  // namespace

void reference_picture_row(uint8_t* target, const uint8_t* source, int width) {
    // One 32-bit store a pixel: blue, green, red and 255 in memory order (little-endian).
    for (int x = 0; x < width; ++x) {
        // Source bytes 10 20 30 give 0xFF302010, stored as 10 20 30 FF.
        const uint32_t value = source[3 * x] | source[3 * x + 1] << 8 | source[3 * x + 2] << 16 | 0xFF000000u;
        std::memcpy(target + 4 * x, &value, 4);
    }
}

void limit_picture_path(PicturePath widest) { widest_path.store(int(widest)); }

PicturePath picture_path_limit() {
    int v = widest_path.load();
    if (v < 0) {
        v = int(platform::environment_switch("VK_GRAPH_REFERENCE") ? PicturePath::kReference : PicturePath::kAvx2);
        widest_path.store(v);
    }
    return PicturePath(v);
}

PictureRow picture_row() {
    // Processor support is probed once, but the limit is read on every call, so a changed limit
    // affects the next picture.
    static const bool has_avx2 = __builtin_cpu_supports("avx2");
    static const bool has_ssse3 = __builtin_cpu_supports("ssse3");
    const PicturePath path = picture_path_limit();
    if (path == PicturePath::kAvx2 && has_avx2) return avx2_picture_row;
    if (path != PicturePath::kReference && has_ssse3) return ssse3_picture_row;
    return reference_picture_row;
}

}  // namespace cinevane
