// Each blend's fast paths against its scalar reference: one 256x256 alpha sprite onto a 256x256
// destination.
#include <benchmark/benchmark.h>

#include "blend.h"
#include "host/surface.h"

namespace {

using host::graph::BlendOp;
using host::graph::BlendPath;

// Argument 0 is the blend op and argument 1 the path, both passed as the integer values of the
// enums that Arguments registers.
void BM_Blend(benchmark::State& state) {
    const auto op = BlendOp(state.range(0));
    const auto path = BlendPath(state.range(1));
    // The AVX2 variant is registered on every machine, so it is skipped here when the processor
    // lacks AVX2.
    if (path == BlendPath::kAvx2 && !host::graph::processor_has_avx2()) {
        state.SkipWithError("no AVX2 on this processor");
        return;
    }
    // The source's alpha is x ^ y, which takes every value from 0 to 255 across the sprite, so
    // blending never meets large regions that are uniformly clear or opaque.
    host::Surface* src = host::Surface::create(256, 256, 32, true);
    host::Surface* dst = host::Surface::create(256, 256, 32, false);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            uint8_t* p = src->GetPixelAddress(x, y);
            p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x + y);
            *src->GetAlphaAddress(x, y) = uint8_t(x ^ y);
        }
    {
        // The scoped limit applies only inside this block, so the forced path ends before the
        // surfaces are released and before any later benchmark runs.
        const host::graph::ScopedBlendPath limit(path);
        for (auto _ : state) host::graph::blend(op, dst, 0, 0, src, 0, 0, 256, 256, 200);
    }
    state.SetItemsProcessed(state.iterations() * 256 * 256);
    src->Release();
    dst->Release();
}

void Arguments(benchmark::internal::Benchmark* b) {
    // Six ops times three paths registers 18 runs.
    for (BlendOp op : {BlendOp::kRate, BlendOp::kAlphaMap, BlendOp::kAlphaMapRate, BlendOp::kAdd, BlendOp::kSub,
                       BlendOp::kMul})
        for (BlendPath path : {BlendPath::kReference, BlendPath::kSse2, BlendPath::kAvx2})
            b->Args({int(op), int(path)});
    b->ArgNames({"op", "path"});
}

BENCHMARK(BM_Blend)->Apply(Arguments);

}  // namespace
