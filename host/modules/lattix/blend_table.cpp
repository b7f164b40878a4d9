#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "blend.h"
#include "clip.h"

namespace host::graph {
namespace {

std::atomic<int> widest_path{-1};  // -1: not yet read from the environment

// A source without an alpha map is opaque: its alpha-map blends are the plain ones (at rate 255
// where they take no rate).
BlendOp without_alpha(BlendOp op, int& rate) {
    switch (op) {
    case BlendOp::kAlphaMap: rate = 255; return BlendOp::kRate;
    case BlendOp::kAlphaMapRate: return BlendOp::kRate;
    case BlendOp::kAlphaMapAdd: return BlendOp::kAdd;
    case BlendOp::kAlphaMapAddRate: return BlendOp::kAddRate;
    default: return op;
    }
}

bool uses_alpha(BlendOp op) {
    return op == BlendOp::kAlphaMap || op == BlendOp::kAlphaMapRate || op == BlendOp::kAlphaMapAdd ||
           op == BlendOp::kAlphaMapAddRate;
}

// Whether two spans of n bytes share memory (pointers into different surfaces compare as addresses).
bool overlaps(const uint8_t* a, const uint8_t* b, size_t n) {
    const auto x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
    return x < y + n && y < x + n;
}

}  // namespace

void limit_blend_path(BlendPath path) { widest_path.store(int(path)); }

BlendPath blend_path_limit() {
    int v = widest_path.load();
    if (v < 0) {
        const char* env = std::getenv("VK_GRAPH_REFERENCE");
        v = int(env && std::strcmp(env, "1") == 0 ? BlendPath::kReference : BlendPath::kAvx2);
        widest_path.store(v);
    }
    return BlendPath(v);
}

bool processor_has_avx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

BlendRow blend_row(BlendOp op) {
    const BlendPath path = blend_path_limit();
    BlendRow row = nullptr;
    if (path == BlendPath::kAvx2 && processor_has_avx2()) row = avx2_row(op);
    if (!row && path != BlendPath::kReference) row = sse2_row(op);
    return row ? row : reference_row(op);
}

void blend(BlendOp op, ISurface* destination, int destination_x, int destination_y, ISurface* source, int source_x,
           int source_y, int width, int height, int rate, MissingAlphaMap missing) {
    if (!destination || !source || !destination->HasPixel() || !source->HasPixel()) return;
    if (destination->GetBitsPerPixel() != 32 || source->GetBitsPerPixel() != 32) return;
    Area a{destination_x, destination_y, source_x, source_y, width, height};
    if (!clip(a, destination, source)) return;
    rate = std::clamp(rate, 0, 255);
    const bool fourth_bytes = uses_alpha(op) && !source->HasAlphaMap() && missing == MissingAlphaMap::kFourthBytes;
    if (!source->HasAlphaMap() && !fourth_bytes) op = without_alpha(op, rate);
    const BlendRow row = blend_row(op);
    const bool alpha = uses_alpha(op);
    const int n = static_cast<int>(a.w);
    const size_t row_bytes = size_t(n) * 4;
    // Within one surface, a blend that moves down walks from the bottom row up, so that no source
    // row is read after it was written; a blend along one row reads from a copy of it.
    const bool upwards = destination == source && a.dy > a.sy;
    std::vector<uint8_t> source_copy, weights(fourth_bytes ? size_t(n) : 0);
    for (int64_t i = 0; i < a.h; ++i) {
        const int64_t y = upwards ? a.h - 1 - i : i;
        uint8_t* d = destination->GetPixelAddress(int(a.dx), int(a.dy + y));
        const uint8_t* s = source->GetPixelAddress(int(a.sx), int(a.sy + y));
        if (!d || !s) continue;
        const uint8_t* alpha_row = nullptr;
        if (fourth_bytes) {
            for (int x = 0; x < n; ++x) weights[size_t(x)] = s[size_t(x) * 4 + 3];
            alpha_row = weights.data();
        } else if (alpha) {
            alpha_row = source->GetAlphaAddress(int(a.sx), int(a.sy + y));
            if (!alpha_row) continue;  // a map it claims but cannot show: nothing to weigh by
        }
        if (overlaps(s, d, row_bytes)) {
            source_copy.assign(s, s + row_bytes);
            s = source_copy.data();
        }
        row(d, s, alpha_row, n, rate);
    }
}

}  // namespace host::graph
