// Each transition primitive's fast paths against its scalar reference on a 640x360 frame (the
// reference blur at strength 24 is slow enough that larger frames only lengthen the run).
#include <benchmark/benchmark.h>

#include "blend.h"
#include "host/surface.h"
#include "transition_ops.h"

namespace {

using host::graph::BlendPath;
// The frame is 640x360.
constexpr int kW = 640, kH = 360;

enum class Op { kCopy, kBlend, kStretch, kTiled, kBlurH, kBlurV };

void BM_TransitionOp(benchmark::State& state) {
    const auto op = Op(state.range(0));
    const auto path = BlendPath(state.range(1));
    // As with the blends, the AVX2 variant is skipped on processors without it; this return comes
    // before the path limit is set, so nothing needs to be restored.
    if (path == BlendPath::kAvx2 && !host::graph::processor_has_avx2()) {
        state.SkipWithError("no AVX2 on this processor");
        return;
    }
    host::Surface* src = host::Surface::create(kW, kH, 32, false);
    host::Surface* dst = host::Surface::create(kW, kH, 32, false);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint8_t* p = src->GetPixelAddress(x, y);
            p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x + y);
        }
    // This limit is not scoped: it stays in force for the whole process until it is reset after
    // the loop.
    host::graph::limit_blend_path(path);
    for (auto _ : state) {
        switch (op) {
        case Op::kCopy: host::graph::copy_pixels_32(dst, 0, 0, src, 0, 0, kW, kH); break;
        case Op::kBlend: host::graph::blend_constant(dst, 0, 0, src, 0, 0, kW, kH, 100); break;
        case Op::kStretch: host::graph::stretch_copy(dst, 0, 0, kW, kH, src, 80.5f, 45.25f, 480.0f, 270.0f); break;
        case Op::kTiled: host::graph::tiled_blend(dst, 0, 0, kW, kH, src, 0, 0, 97, 61, 13, 7, 100); break;
        case Op::kBlurH: host::graph::blur_horizontal(dst, 0, 0, src, 0, 0, kW, kH, 24); break;
        case Op::kBlurV: host::graph::blur_vertical(dst, 0, 0, src, 0, 0, kW, kH, 24); break;
        }
        // ClobberMemory makes the writes to dst count as observable, so the compiler cannot drop
        // the call in the loop.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kW * kH);
    // Sets the path back to the widest one so that later benchmarks are not held to this run's
    // path; any return added after the limit is set must also do this.
    host::graph::limit_blend_path(BlendPath::kAvx2);
    src->Release();
    dst->Release();
}

void Arguments(benchmark::internal::Benchmark* b) {
    // Six ops times three paths gives 18 runs; their argument names are attached at registration
    // below.
    for (Op op : {Op::kCopy, Op::kBlend, Op::kStretch, Op::kTiled, Op::kBlurH, Op::kBlurV})
        for (BlendPath path : {BlendPath::kReference, BlendPath::kSse2, BlendPath::kAvx2}) b->Args({int(op), int(path)});
}

BENCHMARK(BM_TransitionOp)->Apply(Arguments)->ArgNames({"op", "path"})->Unit(benchmark::kMicrosecond);

}  // namespace

// BENCHMARK_MAIN supplies this binary's main, which runs every benchmark registered in the file.
BENCHMARK_MAIN();
