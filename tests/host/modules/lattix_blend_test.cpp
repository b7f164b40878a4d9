// The blends of the composition: the formulas on chosen values, then each fast path against the
// scalar reference on random surfaces, origins and clipping.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "blend.h"
#include "host/surface.h"

namespace {

using host::graph::BlendOp;
using host::graph::BlendPath;

// Every path this processor can take: the reference, SSE2 and, where there is AVX2, AVX2.
std::vector<BlendPath> paths() {
    std::vector<BlendPath> p{BlendPath::kReference, BlendPath::kSse2};
    if (host::graph::processor_has_avx2()) p.push_back(BlendPath::kAvx2);
    return p;
}

struct SurfaceDeleter {
    void operator()(host::Surface* s) const { s->Release(); }
};
using SurfacePtr = std::unique_ptr<host::Surface, SurfaceDeleter>;

SurfacePtr make_surface(int w, int h, bool alpha) { return SurfacePtr(host::Surface::create(w, h, 32, alpha)); }

// A 32-bit surface with padded lines, inside a buffer with guard bytes before and after each plane:
// every byte outside the pixels holds kGuard, so a row that strays past its span shows.
class GuardedSurface : public ISurface {
public:
    static constexpr uint8_t kGuard = 0x5A;
    static constexpr size_t kGuardBytes = 64;

    GuardedSurface(int width, int height, bool alpha, int line_padding, int alpha_padding)
        : width_(width), height_(height), pitch_(width * 4 + line_padding),
          alpha_pitch_(alpha ? width + alpha_padding : 0),
          pixels_(2 * kGuardBytes + size_t(pitch_) * height, kGuard),
          alpha_(alpha ? 2 * kGuardBytes + size_t(alpha_pitch_) * height : 0, kGuard) {}
    GuardedSurface(const GuardedSurface&) = default;

    int AddRef() override { return 1; }
    int Release() override { return 1; }
    uint8_t* GetPixelAddress(int x, int y) override {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return nullptr;
        return pixels_.data() + kGuardBytes + size_t(y) * pitch_ + size_t(x) * 4;
    }
    uint8_t* GetAlphaAddress(int x, int y) override {
        if (alpha_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return nullptr;
        return alpha_.data() + kGuardBytes + size_t(y) * alpha_pitch_ + x;
    }
    int GetWidth() override { return width_; }
    int GetHeight() override { return height_; }
    int GetBitsPerPixel() override { return 32; }
    int GetPitch() override { return pitch_; }
    int GetAlphaPitch() override { return alpha_pitch_; }
    bool HasPixel() override { return true; }
    bool HasAlphaMap() override { return !alpha_.empty(); }

    // Every byte that is no pixel (guards and line padding of both planes) still holds kGuard.
    bool guards_intact() const {
        return plane_guards_intact(pixels_, size_t(pitch_), size_t(width_) * 4) &&
               (alpha_.empty() || plane_guards_intact(alpha_, size_t(alpha_pitch_), size_t(width_)));
    }
    // The pixel bytes alone, row after row.
    std::vector<uint8_t> pixel_bytes() {
        std::vector<uint8_t> out;
        for (int y = 0; y < height_; ++y) out.insert(out.end(), GetPixelAddress(0, y), GetPixelAddress(0, y) + width_ * 4);
        return out;
    }

private:
    bool plane_guards_intact(const std::vector<uint8_t>& plane, size_t pitch, size_t used) const {
        for (size_t i = 0; i < plane.size(); ++i) {
            const bool guard = i < kGuardBytes || i >= kGuardBytes + pitch * size_t(height_) ||
                               (i - kGuardBytes) % pitch >= used;
            if (guard && plane[i] != kGuard) return false;
        }
        return true;
    }

    int width_, height_, pitch_, alpha_pitch_;
    std::vector<uint8_t> pixels_, alpha_;
};

void set_pixel(ISurface* s, int x, int y, uint32_t bgra, int alpha = -1) {
    uint8_t* p = s->GetPixelAddress(x, y);
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(bgra >> (8 * i));
    if (alpha >= 0) *s->GetAlphaAddress(x, y) = uint8_t(alpha);
}

// The formulas, computed plainly in floating point.
int mix(int s, int d, int a) { return int(std::lround((s * a + d * (255 - a)) / 255.0)); }
int scale(int v, int a) { return int(std::lround(v * a / 255.0)); }

int expected(BlendOp op, int s, int d, int alpha, int rate) {
    switch (op) {
    case BlendOp::kRate: return mix(s, d, rate);
    case BlendOp::kAlphaMap: return mix(s, d, alpha);
    case BlendOp::kAlphaMapRate: return mix(s, d, scale(alpha, rate));
    case BlendOp::kAdd: return std::min(255, d + s);
    case BlendOp::kSub: return std::max(0, d - s);
    case BlendOp::kMul: return scale(d, s);
    case BlendOp::kAddRate: return std::min(255, d + scale(s, rate));
    case BlendOp::kMulRate: return mix(scale(d, s), d, rate);
    case BlendOp::kAlphaMapAdd: return std::min(255, d + scale(s, alpha));
    case BlendOp::kAlphaMapAddRate: return std::min(255, d + scale(s, scale(alpha, rate)));
    }
    return -1;
}

const BlendOp kAllOps[] = {BlendOp::kRate,   BlendOp::kAlphaMap, BlendOp::kAlphaMapRate, BlendOp::kAdd,
                           BlendOp::kSub,    BlendOp::kMul,      BlendOp::kAddRate,      BlendOp::kMulRate,
                           BlendOp::kAlphaMapAdd, BlendOp::kAlphaMapAddRate};

// Every (source, destination) byte pair at a few alphas and rates, through the fast paths and the
// reference alike, against the formula; the fourth byte of the destination never changes.
TEST(Blend, EveryChannelPairFollowsTheFormula) {
    auto src = make_surface(256, 256, true), dst = make_surface(256, 256, false);
    for (auto path : paths()) {
        const host::graph::ScopedBlendPath limit(path);
        for (BlendOp op : kAllOps) {
            for (int alpha : {0, 1, 128, 254, 255}) {
                const int rate = 255 - alpha / 2;
                for (int y = 0; y < 256; ++y)
                    for (int x = 0; x < 256; ++x) {
                        set_pixel(src.get(), x, y, uint32_t(x) * 0x010101u | 0x55000000u, alpha);
                        set_pixel(dst.get(), x, y, uint32_t(y) * 0x010101u | 0xA5000000u);
                    }
                host::graph::blend(op, dst.get(), 0, 0, src.get(), 0, 0, 256, 256, rate);
                for (int y = 0; y < 256; ++y)
                    for (int x = 0; x < 256; ++x) {
                        const uint8_t* p = dst->GetPixelAddress(x, y);
                        const int want = expected(op, x, y, alpha, rate);
                        ASSERT_EQ(p[0], want)  << "op " << int(op) << " path " << int(path) << " s " << x << " d " << y
                                              << " alpha " << alpha << " rate " << rate;
                        ASSERT_EQ(p[1], want);
                        ASSERT_EQ(p[2], want);
                        ASSERT_EQ(p[3], 0xA5);
                    }
            }
        }
    }
}

// Random surfaces, sizes, padded strides, origins and clipping on every edge: fast and reference
// give the same bytes, and no path writes outside the pixels it was given. A failure names its seed
// so that it replays.
TEST(Blend, FastPathsMatchTheReference) {
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        auto byte = [&] {
            const int k = pick(0, 5);  // biased to the ends, where rounding and shortcuts differ
            return k == 0 ? 0 : k == 1 ? 255 : pick(0, 255);
        };
        const BlendOp op = kAllOps[pick(0, 9)];
        const int sw = pick(1, 70), sh = pick(1, 9), dw = pick(1, 70), dh = pick(1, 9);
        GuardedSurface src(sw, sh, pick(0, 3) != 0, pick(0, 13), pick(0, 5));
        GuardedSurface start(dw, dh, false, pick(0, 13), 0);
        for (int y = 0; y < sh; ++y)
            for (int x = 0; x < sw; ++x)
                set_pixel(&src, x, y, uint32_t(byte()) | uint32_t(byte()) << 8 | uint32_t(byte()) << 16,
                          src.HasAlphaMap() ? byte() : -1);
        for (int y = 0; y < dh; ++y)
            for (int x = 0; x < dw; ++x)
                set_pixel(&start, x, y,
                          uint32_t(byte()) | uint32_t(byte()) << 8 | uint32_t(byte()) << 16 | uint32_t(byte()) << 24);
        const int dx = pick(-20, dw), dy = pick(-4, dh), sx = pick(-20, sw), sy = pick(-4, sh);
        const int w = pick(0, 80), h = pick(0, 12), rate = pick(-10, 270);
        GuardedSurface slow = start;
        {
            const host::graph::ScopedBlendPath limit(BlendPath::kReference);
            host::graph::blend(op, &slow, dx, dy, &src, sx, sy, w, h, rate);
        }
        ASSERT_TRUE(slow.guards_intact()) << "seed " << seed << " reference";
        for (auto path : paths()) {
            if (path == BlendPath::kReference) continue;
            GuardedSurface fast = start;
            {
                const host::graph::ScopedBlendPath limit(path);
                host::graph::blend(op, &fast, dx, dy, &src, sx, sy, w, h, rate);
            }
            ASSERT_TRUE(fast.guards_intact()) << "seed " << seed << " path " << int(path);
            ASSERT_EQ(fast.pixel_bytes(), slow.pixel_bytes()) << "seed " << seed << " path " << int(path);
        }
        ASSERT_TRUE(src.guards_intact()) << "seed " << seed;
    }
}

// The limit a test narrows comes back when the test leaves its scope, whatever it was before.
TEST(Blend, ANarrowedPathIsPutBackOnLeavingTheScope) {
    const BlendPath before = host::graph::blend_path_limit();
    {
        const host::graph::ScopedBlendPath outer(BlendPath::kSse2);
        {
            const host::graph::ScopedBlendPath inner(BlendPath::kReference);
            EXPECT_EQ(host::graph::blend_path_limit(), BlendPath::kReference);
        }
        EXPECT_EQ(host::graph::blend_path_limit(), BlendPath::kSse2);
    }
    EXPECT_EQ(host::graph::blend_path_limit(), before);
}

TEST(Blend, ClipsToBothSurfacesAndLeavesTheRestAlone) {
    auto src = make_surface(4, 4, false), dst = make_surface(6, 6, false);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) set_pixel(src.get(), x, y, 0x00FFFFFFu);
    // Source (1,1)-(3,3) drawn at (-1, 4): only its part at destination x 0-1, y 4-5 lands.
    host::graph::blend(BlendOp::kAdd, dst.get(), -1, 4, src.get(), 1, 1, 5, 5, 255);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool inside = x <= 1 && y >= 4;
            EXPECT_EQ(dst->GetPixelAddress(x, y)[0], inside ? 255 : 0) << x << "," << y;
        }
    // Extents near the int limits clip without overflow.
    host::graph::blend(BlendOp::kRate, dst.get(), 2147483600, 0, src.get(), 0, 0, 2147483647, 2147483647, 128);
    host::graph::blend(BlendOp::kRate, dst.get(), -2147483647, -2147483647, src.get(), 0, 0, 2147483647, 2147483647, 128);
}

TEST(Blend, ASurfaceOntoItselfReadsTheSourceBeforeWriting) {
    auto s = make_surface(300, 2, false), expected_surface = make_surface(300, 2, false);
    for (int x = 0; x < 300; ++x) {
        set_pixel(s.get(), x, 0, uint32_t(x % 256) * 0x010101u);
        set_pixel(expected_surface.get(), x, 0, uint32_t(x % 256) * 0x010101u);
    }
    // Shift right by three pixels with the add primitive: each pixel adds its left neighbour's old
    // value, never one already changed.
    for (int x = 3; x < 300; ++x) {
        const int v = std::min(255, (x % 256) + ((x - 3) % 256));
        set_pixel(expected_surface.get(), x, 0, uint32_t(v) * 0x010101u);
    }
    host::graph::blend(BlendOp::kAdd, s.get(), 3, 0, s.get(), 0, 0, 297, 1, 255);
    EXPECT_EQ(0, std::memcmp(s->GetPixelAddress(0, 0), expected_surface->GetPixelAddress(0, 0), 300 * 4));
}

// A surface blended onto itself gives what blending from an untouched copy of it gives, on every
// path and op, whichever way the rectangles overlap: down and up by a row, along a row, diagonally.
TEST(Blend, ASurfaceOntoItselfMatchesBlendingFromACopy) {
    const struct {
        int dx, dy, sx, sy, w, h;
        const char* what;
    } moves[] = {
        {0, 1, 0, 0, 37, 2, "two rows down by one"},
        {0, 0, 0, 1, 37, 2, "two rows up by one"},
        {0, 2, 0, 0, 37, 4, "four rows down by two"},
        {3, 0, 0, 0, 34, 3, "right along the rows"},
        {0, 0, 5, 0, 32, 3, "left along the rows"},
        {2, 1, 0, 0, 35, 2, "down and right"},
        {0, 0, 1, 1, 36, 2, "up and left"},
    };
    std::mt19937 rng(99);
    for (auto path : paths()) {
        const host::graph::ScopedBlendPath limit(path);
        for (BlendOp op : kAllOps)
            for (const auto& m : moves) {
                GuardedSurface self(37, 4, true, 8, 3);
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 37; ++x) set_pixel(&self, x, y, uint32_t(rng()), int(rng() % 256));
                GuardedSurface want = self;
                GuardedSurface source = self;
                host::graph::blend(op, &want, m.dx, m.dy, &source, m.sx, m.sy, m.w, m.h, 200);
                host::graph::blend(op, &self, m.dx, m.dy, &self, m.sx, m.sy, m.w, m.h, 200);
                ASSERT_EQ(self.pixel_bytes(), want.pixel_bytes())
                    << m.what << " op " << int(op) << " path " << int(path);
                ASSERT_TRUE(self.guards_intact()) << m.what;
            }
    }
}

TEST(Blend, OtherDepthsAreLeftAlone) {
    SurfacePtr src(host::Surface::create(2, 2, 16, false)), dst(host::Surface::create(2, 2, 32, false));
    set_pixel(dst.get(), 0, 0, 0x11223344u);
    host::graph::blend(BlendOp::kAdd, dst.get(), 0, 0, src.get(), 0, 0, 2, 2, 255);
    EXPECT_EQ(dst->GetPixelAddress(0, 0)[0], 0x44);
    host::graph::blend(BlendOp::kAdd, nullptr, 0, 0, src.get(), 0, 0, 2, 2, 255);
}

}  // namespace
