#pragma once
// What the row files share: where each channel of the stage output comes from, and each
// instruction set's table of rows.
#include "rows.h"

namespace host::device::soft {

enum class Source { kTexture, kDiffuse, kModulate };

// One instruction set's table: Row<kColor, kAlpha, kOver>::run is its row for that combination.
template <template <Source, Source, bool> class Row, Source kColor, bool kOver>
FastRow pick_alpha(Source alpha) {
    switch (alpha) {
    case Source::kTexture: return Row<kColor, Source::kTexture, kOver>::run;
    case Source::kDiffuse: return Row<kColor, Source::kDiffuse, kOver>::run;
    case Source::kModulate: return Row<kColor, Source::kModulate, kOver>::run;
    }
    return nullptr;
}

template <template <Source, Source, bool> class Row, bool kOver>
FastRow pick_color(Source color, Source alpha) {
    switch (color) {
    case Source::kTexture: return pick_alpha<Row, Source::kTexture, kOver>(alpha);
    case Source::kDiffuse: return pick_alpha<Row, Source::kDiffuse, kOver>(alpha);
    case Source::kModulate: return pick_alpha<Row, Source::kModulate, kOver>(alpha);
    }
    return nullptr;
}

template <template <Source, Source, bool> class Row>
FastRow pick_row(Source color, Source alpha, bool over) {
    return over ? pick_color<Row, true>(color, alpha) : pick_color<Row, false>(color, alpha);
}

FastRow sse2_row(Source color, Source alpha, bool over);
FastRow avx2_row(Source color, Source alpha, bool over);  // only where the processor has AVX2

}  // namespace host::device::soft
