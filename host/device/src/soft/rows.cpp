#include "rows.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace host::device::soft {
namespace {

// Where a channel of the stage output comes from.
enum class Source { kTexture, kDiffuse, kModulate };

// round(x / 255) for x up to 255 * 255, in a form the vectorizer takes.
inline uint32_t div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

template <Source kColor, Source kAlpha, bool kOver>
void row(uint32_t* dst, const uint32_t* src, int n, uint32_t diffuse, uint32_t alpha_or) {
    const uint32_t db = diffuse & 0xFF, dg = (diffuse >> 8) & 0xFF, dr = (diffuse >> 16) & 0xFF, da = diffuse >> 24;
    for (int i = 0; i < n; ++i) {
        const uint32_t t = src[i] | alpha_or;
        uint32_t b = t & 0xFF, g = (t >> 8) & 0xFF, r = (t >> 16) & 0xFF, a = t >> 24;
        if constexpr (kColor == Source::kDiffuse) {
            b = db, g = dg, r = dr;
        } else if constexpr (kColor == Source::kModulate) {
            b = div255(b * db), g = div255(g * dg), r = div255(r * dr);
        }
        if constexpr (kAlpha == Source::kDiffuse) {
            a = da;
        } else if constexpr (kAlpha == Source::kModulate) {
            a = div255(a * da);
        }
        if constexpr (kOver) {
            const uint32_t d = dst[i], ia = 255 - a;
            b = div255(b * a + (d & 0xFF) * ia);
            g = div255(g * a + ((d >> 8) & 0xFF) * ia);
            r = div255(r * a + ((d >> 16) & 0xFF) * ia);
            a = div255(a * a + (d >> 24) * ia);
        }
        dst[i] = a << 24 | r << 16 | g << 8 | b;
    }
}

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

template <Source kColor, bool kOver>
FastRow by_alpha(Source alpha) {
    switch (alpha) {
    case Source::kTexture: return row<kColor, Source::kTexture, kOver>;
    case Source::kDiffuse: return row<kColor, Source::kDiffuse, kOver>;
    case Source::kModulate: return row<kColor, Source::kModulate, kOver>;
    }
    return nullptr;
}

template <bool kOver>
FastRow by_color(Source color, Source alpha) {
    switch (color) {
    case Source::kTexture: return by_alpha<Source::kTexture, kOver>(alpha);
    case Source::kDiffuse: return by_alpha<Source::kDiffuse, kOver>(alpha);
    case Source::kModulate: return by_alpha<Source::kModulate, kOver>(alpha);
    }
    return nullptr;
}

std::atomic<int> enabled{-1};  // -1: not yet read from the environment

}  // namespace

void set_fast_rows(bool on) { enabled.store(on ? 1 : 0); }

bool fast_rows_enabled() {
    int v = enabled.load();
    if (v < 0) {
        const char* env = std::getenv("VK_GRAPH_REFERENCE");
        v = env && std::strcmp(env, "1") == 0 ? 0 : 1;
        enabled.store(v);
    }
    return v == 1;
}

FastRow fast_row(const DrawState& s) {
    if (!fast_rows_enabled()) return nullptr;
    Source color, alpha;
    if (!source_of(s.color_op, s.color_arg1, s.color_arg2, color) ||
        !source_of(s.alpha_op, s.alpha_arg1, s.alpha_arg2, alpha))
        return nullptr;
    // Blending off, or (SrcBlend, DestBlend) = (ONE, ZERO), writes the stage output as it is.
    const bool plain = !s.blend || (s.src_blend == dx::kBlendOne && s.dest_blend == dx::kBlendZero);
    const bool over = s.blend && s.src_blend == dx::kBlendSrcAlpha && s.dest_blend == dx::kBlendInvSrcAlpha;
    if (plain && color == Source::kTexture && alpha == Source::kTexture) return copy_row;
    if (plain) return by_color<false>(color, alpha);
    if (over) return by_color<true>(color, alpha);
    return nullptr;
}

}  // namespace host::device::soft
