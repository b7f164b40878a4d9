// The directional cross-fades (45, 46, 12, 13): a band of 254 levels moves across the screen, the
// new scene on the side it has passed. In the band the old scene weighs L / 255, from 1 next to the
// new side to 254 next to the old; levels are taken modulo 256 so the band never leaves the table.
#include <vector>

#include "vesperkit/transitions/detail/kinds.h"
#include "vesperkit/transitions/detail/numeric.h"

using namespace vesperkit::transitions;

namespace {

constexpr int64_t kBand = 254;

// Where the band lies along an axis of `extent` pixels at progress t: first pixel, width and the
// level of its first pixel. Start and width are clamped to the screen.
struct Band {
    int64_t start, width, level;
};
Band place(int64_t extent, float t, bool rising) {
    const int64_t p = int64_t(trunc_int(float(extent + kBand) * t)) - kBand;
    Band b = p < 0 ? Band{0, p + kBand, rising ? 1 - p : p + kBand} : Band{p, kBand, rising ? 1 : kBand};
    b.start = clamp64(b.start, 0, extent);
    b.width = clamp64(b.width, 0, extent - b.start);
    return b;
}

}  // namespace

void CTransitionCrossFadeBand::draw(const Frame& f, float rate) {
    const bool horizontal = direction_ == BandDirection::kLeftToRight || direction_ == BandDirection::kRightToLeft;
    const bool forward = direction_ == BandDirection::kLeftToRight || direction_ == BandDirection::kTopToBottom;
    const int64_t extent = horizontal ? f.width : f.height;
    const Band b = place(extent, forward ? rate : 1.0f - rate, forward);
    IGraph3* g = graph();
    // Before the band: new (forward) or old; after it: the other.
    ISurface* before = forward ? f.new_scene : f.old_scene;
    ISurface* after = forward ? f.old_scene : f.new_scene;
    const int64_t after_start = b.start + b.width;
    if (horizontal) {
        g->CopyPixels(f.destination, 0, 0, before, 0, 0, int(b.start), f.height);
        g->CopyPixels(f.destination, int(after_start), 0, after, int(after_start), 0, int(extent - after_start),
                      f.height);
    } else {
        g->CopyPixels(f.destination, 0, 0, before, 0, 0, f.width, int(b.start));
        g->CopyPixels(f.destination, 0, int(after_start), after, 0, int(after_start), f.width,
                      int(extent - after_start));
    }
    // One table row pair per band position, reused along the whole column (row).
    std::vector<const uint8_t*> old_weight(size_t(b.width)), new_weight(size_t(b.width));
    for (int64_t i = 0; i < b.width; ++i) {
        const int64_t level = wrap(forward ? b.level + i : b.level - i, 256);
        old_weight[size_t(i)] = table().row(level);
        new_weight[size_t(i)] = table().row(255 - level);
    }
    auto mix = [&](int64_t x, int64_t y, int64_t i) {
        uint8_t* d = f.to.at(x, y);
        const uint8_t *o = f.prev.at(x, y), *n = f.next.at(x, y);
        for (int c = 0; c < 3; ++c) d[c] = uint8_t(old_weight[size_t(i)][o[c]] + new_weight[size_t(i)][n[c]]);
    };
    for (int64_t y = horizontal ? 0 : b.start; y < (horizontal ? f.height : after_start); ++y)
        for (int64_t x = horizontal ? b.start : 0; x < (horizontal ? after_start : f.width); ++x)
            mix(x, y, horizontal ? x - b.start : y - b.start);
}
