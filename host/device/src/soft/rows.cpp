#include "rows.h"

#include <atomic>
#include <cstring>

#include "platform/environment.h"
#include "rows_detail.h"

namespace host::device::soft {
namespace {

// The texture as it is: a copy.
void copy_row(uint32_t* dst, const uint32_t* src, int n, uint32_t, uint32_t alpha_or) {
    if (alpha_or == 0) {
        std::memcpy(dst, src, size_t(n) * sizeof(uint32_t));
        return;
    }
    for (int i = 0; i < n; ++i) dst[i] = src[i] | alpha_or;
}

// What an op with its arguments reads, when it is one of the three sources.
bool source_of(dx::TextureOp op, dx::TextureArg arg1, dx::TextureArg arg2, Source& out) {
    auto from = [](dx::TextureArg a) { return a == dx::kTaTexture ? Source::kTexture : Source::kDiffuse; };
    switch (op) {
    case dx::kTopDisable: out = Source::kDiffuse; return true;
    case dx::kTopSelectArg1: out = from(arg1); return true;
    case dx::kTopSelectArg2: out = from(arg2); return true;
    case dx::kTopModulate:
        if (from(arg1) == from(arg2)) return false;  // a square: left to the reference
        out = Source::kModulate;
        return true;
    }
    return false;
}

std::atomic<int> widest{-1};  // -1: not yet read from the environment

bool processor_has_avx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

}  // namespace

void limit_row_path(RowPath path) { widest.store(int(path)); }

RowPath row_path_limit() {
    int v = widest.load();
    if (v < 0) {
        v = int(platform::environment_switch("VK_GRAPH_REFERENCE") ? RowPath::kReference : RowPath::kAvx2);
        widest.store(v);
    }
    return RowPath(v);
}

FastRow fast_row(const DrawState& s, uint32_t diffuse, bool opaque_texture, uint32_t& alpha_or) {
    const RowPath path = row_path_limit();
    if (path == RowPath::kReference) return nullptr;
    Source color, alpha;
    if (!source_of(s.color_op, s.color_arg1, s.color_arg2, color) ||
        !source_of(s.alpha_op, s.alpha_arg1, s.alpha_arg2, alpha))
        return nullptr;
    alpha_or = opaque_texture ? 0xFF000000u : 0;
    // White leaves a product unchanged (round(t * 255 / 255) = t), and an alpha of 255 taken from
    // the colour is the texel's alpha forced to 255: the common sprite needs no multiplication.
    if (color == Source::kModulate && (diffuse & 0x00FFFFFFu) == 0x00FFFFFFu) color = Source::kTexture;
    if (alpha == Source::kModulate && (diffuse >> 24) == 255) alpha = Source::kTexture;
    if (alpha == Source::kDiffuse && (diffuse >> 24) == 255) {
        alpha = Source::kTexture;
        alpha_or = 0xFF000000u;
    }
    // Blending off, or (SrcBlend, DestBlend) = (ONE, ZERO), writes the stage output as it is.
    const bool plain = !s.blend || (s.src_blend == dx::kBlendOne && s.dest_blend == dx::kBlendZero);
    const bool over = s.blend && s.src_blend == dx::kBlendSrcAlpha && s.dest_blend == dx::kBlendInvSrcAlpha;
    if (plain && color == Source::kTexture && alpha == Source::kTexture) return copy_row;
    if (!plain && !over) return nullptr;
    if (path == RowPath::kAvx2 && processor_has_avx2()) return avx2_row(color, alpha, over);
    return sse2_row(color, alpha, over);
}

}  // namespace host::device::soft
