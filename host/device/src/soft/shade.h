#pragma once
// One pixel of the software device, plainly: texel fetch, the stage-0 combiner and the blend.
// This defines correct; the fast rows must give the same bytes.
//
// Pixels are ARGB words (bytes blue, green, red, alpha). Products of two channels are rounded to
// the nearest: round(a * b / 255).
#include <algorithm>
#include <cstdint>

#include "../renderer.h"

namespace host::device::soft {

inline uint32_t div255(uint32_t x) { return (x + 127) / 255; }  // exact rounding: 255 is odd, no ties
inline uint32_t channel(uint32_t p, int shift) { return (p >> shift) & 0xFF; }
inline uint32_t pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

inline uint32_t modulate(uint32_t p, uint32_t q) {
    return pack(div255(channel(p, 24) * channel(q, 24)), div255(channel(p, 16) * channel(q, 16)),
                div255(channel(p, 8) * channel(q, 8)), div255(channel(p, 0) * channel(q, 0)));
}

// A texture coordinate in texels, 32.32 fixed point: texel i spans [i, i + 1).
using Fixed = int64_t;
inline constexpr int kFixedShift = 32;
inline constexpr Fixed kFixedOne = Fixed(1) << kFixedShift;

inline int address(int64_t i, int size, dx::TextureAddress mode) {
    if (mode == dx::kAddressClamp) return int(std::clamp<int64_t>(i, 0, size - 1));
    const int64_t m = i % size;
    return int(m < 0 ? m + size : m);
}

struct Texture {
    const uint32_t* pixels;
    int width, height;
    int stride;   // pixels from one row to the next
    bool opaque;  // X8R8G8B8: alpha reads as 255
    dx::TextureAddress address_u, address_v;

    uint32_t texel(int x, int y) const {
        const uint32_t p = pixels[size_t(y) * size_t(stride) + size_t(x)];
        return opaque ? p | 0xFF000000u : p;
    }
    uint32_t point(Fixed s, Fixed t) const {
        return texel(address(s >> kFixedShift, width, address_u), address(t >> kFixedShift, height, address_v));
    }
    // The four texel centres around (s, t), weighed with 8-bit fractions.
    uint32_t linear(Fixed s, Fixed t) const {
        s -= kFixedOne / 2;
        t -= kFixedOne / 2;
        const int64_t i = s >> kFixedShift, j = t >> kFixedShift;
        const uint32_t fx = uint32_t(((s & (kFixedOne - 1)) + (Fixed(1) << 23)) >> 24);  // 0..256
        const uint32_t fy = uint32_t(((t & (kFixedOne - 1)) + (Fixed(1) << 23)) >> 24);
        const int x0 = address(i, width, address_u), x1 = address(i + 1, width, address_u);
        const int y0 = address(j, height, address_v), y1 = address(j + 1, height, address_v);
        const uint32_t p00 = texel(x0, y0), p10 = texel(x1, y0), p01 = texel(x0, y1), p11 = texel(x1, y1);
        const uint32_t w00 = (256 - fx) * (256 - fy), w10 = fx * (256 - fy), w01 = (256 - fx) * fy, w11 = fx * fy;
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const uint32_t c = (channel(p00, shift) * w00 + channel(p10, shift) * w10 + channel(p01, shift) * w01 +
                                channel(p11, shift) * w11 + 32768) >> 16;
            out |= c << shift;
        }
        return out;
    }
};

inline uint32_t argument(dx::TextureArg arg, uint32_t texel, uint32_t diffuse) {
    return arg == dx::kTaTexture ? texel : diffuse;  // at stage 0 "current" is the vertex colour
}

inline uint32_t combine(dx::TextureOp op, dx::TextureArg arg1, dx::TextureArg arg2, uint32_t texel, uint32_t diffuse) {
    switch (op) {
    case dx::kTopDisable: return diffuse;
    case dx::kTopSelectArg1: return argument(arg1, texel, diffuse);
    case dx::kTopSelectArg2: return argument(arg2, texel, diffuse);
    case dx::kTopModulate: return modulate(argument(arg1, texel, diffuse), argument(arg2, texel, diffuse));
    }
    return diffuse;
}

// The stage-0 output: colour from the colour op, alpha from the alpha op.
inline uint32_t shade(const DrawState& s, uint32_t texel, uint32_t diffuse) {
    const uint32_t color = combine(s.color_op, s.color_arg1, s.color_arg2, texel, diffuse);
    const uint32_t alpha = combine(s.alpha_op, s.alpha_arg1, s.alpha_arg2, texel, diffuse);
    return (color & 0x00FFFFFFu) | (alpha & 0xFF000000u);
}

inline uint32_t factor(dx::Blend b, uint32_t source_alpha) {
    switch (b) {
    case dx::kBlendZero: return 0;
    case dx::kBlendOne: return 255;
    case dx::kBlendSrcAlpha: return source_alpha;
    case dx::kBlendInvSrcAlpha: return 255 - source_alpha;
    }
    return 0;
}

// source × SrcBlend + destination × DestBlend on all four channels, saturated.
inline uint32_t blend(const DrawState& s, uint32_t source, uint32_t dest) {
    if (!s.blend) return source;
    const uint32_t sa = channel(source, 24);
    const uint32_t fs = factor(s.src_blend, sa), fd = factor(s.dest_blend, sa);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= std::min<uint32_t>(div255(channel(source, shift) * fs + channel(dest, shift) * fd), 255) << shift;
    return out;
}

}  // namespace host::device::soft
