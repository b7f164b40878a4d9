// The page turn (36): the old scene's page folds from the bottom-right corner toward the top left,
// showing its back (the old scene turned half round) beside the fold and the new scene uncovered
// behind it. Rows and columns off the screen are skipped in one step, not walked.
#include <algorithm>

#include "vesperkit/transitions/detail/kinds.h"
#include "vesperkit/transitions/detail/numeric.h"

using namespace vesperkit::transitions;

void CTransitionTurnPage::draw(const Frame& f, float rate) {
    const int64_t w = f.width, h = f.height;
    graph()->CopyPixels(f.destination, 0, 0, f.old_scene, 0, 0, f.width, f.height);
    const int64_t a = trunc_int(float(2 * w) * rate), b = trunc_int(float(2 * h) * rate);
    const int64_t x0 = w - a, y0 = h - b;
    int64_t i = std::max<int64_t>(0, -y0);
    for (; i < b && i < h; ++i) {
        const int64_t y = y0 + i;
        if (y >= h) break;
        const int64_t fold = a - (i * a) / b;
        for (int64_t c = std::max<int64_t>(0, -x0); c < fold && c < w; ++c) {
            const int64_t x = x0 + c;
            if (x >= w) break;
            put_colour(f.to.at(x, y), f.prev.at(w - 1 - c, h - 1 - i));
        }
        for (int64_t x = std::max<int64_t>(0, x0 + fold); x < w; ++x) put_colour(f.to.at(x, y), f.next.at(x, y));
    }
    // Rows the fold has passed entirely show the new scene.
    const int64_t rest_from = std::max<int64_t>(0, y0 + i);
    if (b > 0 && rest_from < h) graph()->CopyPixels(f.destination, 0, int(rest_from), f.new_scene, 0, int(rest_from),
                                                    f.width, int(h - rest_from));
}
