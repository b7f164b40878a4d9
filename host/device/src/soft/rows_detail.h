#pragma once
// What the row files share: where each channel of the stage output comes from, and each
// instruction set's table of rows.
#include "rows.h"

namespace host::device::soft {

enum class Source { kTexture, kDiffuse, kModulate };

FastRow sse2_row(Source color, Source alpha, bool over);
FastRow avx2_row(Source color, Source alpha, bool over);  // only where the processor has AVX2

}  // namespace host::device::soft
