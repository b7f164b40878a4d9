// The blurring transitions, drawn through work surfaces of the screen's size: the mixed scenes
// blurred both ways (51), horizontally (40) or vertically (41), strongest halfway and sharp at both
// ends; and the old scene blurring away under the new one (50).
#include <algorithm>

#include "vesperkit/transitions/detail/kinds.h"
#include "vesperkit/transitions/detail/numeric.h"

using namespace vesperkit::transitions;

bool CTransitionBlur::Begin(int width, int height) {
    // The screen size must be positive and a surface factory present.
    if (width <= 0 || height <= 0 || !factory_) return false;
    auto make = [&] {
        SurfaceRef s(factory_->Create(width, height, 32));
        // A surface smaller than asked for, or not 32 bits per pixel, is dropped as if creation
        // had failed.
        if (s && (s.get()->GetWidth() < width || s.get()->GetHeight() < height || s.get()->GetBitsPerPixel() != 32))
            s.reset();
        return s;
    };
    SurfaceRef first = make();
    // Only the two-way cross-fade blur needs a second work surface.
    SurfaceRef second = kind_ == BlurKind::kCrossFade ? make() : SurfaceRef();
    if (!first || (kind_ == BlurKind::kCrossFade && !second)) return false;
    // The surfaces held before are replaced only here, after both are made.
    first_ = std::move(first);
    second_ = std::move(second);
    width_ = width;
    height_ = height;
    return true;
}

bool CTransitionBlur::End() {
    first_.reset();
    second_.reset();
    return true;
}

void CTransitionBlur::draw(const Frame& f, float rate) {
    IGraph3* g = graph();
    const int w = f.width, h = f.height;
    const int a = trunc_int(rate * 255.0);
    if (!first_) {  // after End: the cross-fade without blur
        g->CopyPixels(f.destination, 0, 0, f.old_scene, 0, 0, w, h);
        g->BlendConstant(f.destination, 0, 0, f.new_scene, 0, 0, w, h, a);
        return;
    }
    ISurface* work = first_.get();
    switch (kind_) {
    case BlurKind::kCrossFade: {
        g->CopyPixels(work, 0, 0, f.old_scene, 0, 0, w, h);
        g->BlendConstant(work, 0, 0, f.new_scene, 0, 0, w, h, a);
        // k rises from 0 to 24 as the rate reaches 0.5, then falls back. Rate 0.75 gives 36, which
        // becomes 12.
        int64_t k = trunc_int(rate * 48.0);
        if (k > 24) k = 48 - k;
        g->BlurHorizontal(second_.get(), 0, 0, work, 0, 0, w, h, int(k));
        g->BlurVertical(f.destination, 0, 0, second_.get(), 0, 0, w, h, int(k));
        return;
    }
    case BlurKind::kLine:
    case BlurKind::kColumn: {
        g->CopyPixels(work, 0, 0, f.old_scene, 0, 0, w, h);
        g->BlendConstant(work, 0, 0, f.new_scene, 0, 0, w, h, a);
        // Both strengths come from the width, so the two look alike on any screen.
        const int64_t half = w / 2;
        // With a width of 800 (half 400), rate 0.25 gives 200 and rate 0.75 gives 400 - 200 = 200,
        // so the strength peaks at half at rate 0.5.
        const int64_t k = rate < 0.5f ? trunc_int(rate * float(half) * 2)
                                      : half - int64_t(trunc_int((rate - 0.5) * double(half) * 2));
        const int strength = int(clamp64(k, -2147483647 - 1, 2147483647));
        if (kind_ == BlurKind::kLine)
            g->BlurHorizontal(f.destination, 0, 0, work, 0, 0, w, h, strength);
        else
            g->BlurVertical(f.destination, 0, 0, work, 0, 0, w, h, strength);
        return;
    }
    case BlurKind::kFadeOut: {
        // trunc_int rounds toward zero, so for positive rates this is 1 + trunc(rate x 48): rate
        // 0.5 gives 25.
        const int64_t k = 1 - int64_t(trunc_int(rate * -48.0));
        const int strength = int(clamp64(k, -2147483647 - 1, 2147483647));
        g->BlurHorizontal(work, 0, 0, f.old_scene, 0, 0, w, h, strength);
        g->BlurVertical(f.destination, 0, 0, work, 0, 0, w, h, strength);
        const int level = byte_level(a);
        // Squaring the level slows the new scene's start: a level of 128 gives 64.
        g->BlendConstant(f.destination, 0, 0, f.new_scene, 0, 0, w, h, level * level / 255);
        return;
    }
    }
}
