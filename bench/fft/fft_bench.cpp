// The FFT service's real transform beside FFTW's own single-precision plan of the same size, for
// n = 512 to 16384. Both copy the same signal in before each transform, so the difference is the
// service's packing and call overhead.
#include <benchmark/benchmark.h>

#include <fftw3.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "interfaces/fft.h"
#include "interfaces/guids.h"
#include "platform/modules.h"

namespace {

// Builds the same deterministic test signal for both benchmarks, a sine plus a half-amplitude
// cosine at a different frequency, so the two transforms see identical input at each size.
std::vector<float> signal_of(int n) {
    std::vector<float> s(n);
    for (int j = 0; j < n; ++j) s[j] = static_cast<float>(std::sin(j * 0.01) + 0.5 * std::cos(j * 0.37));
    return s;
}

// The static lambda runs once per process, so the library is loaded and the interface created only
// on the first call; if no CreateInterface export is found, every later call returns the same
// null.
IFFT* service() {
    static IFFT* fft = [] {
        platform::ModuleHandle module = platform::load_module(std::string(VK_LIB_DIR) + "/libCantara.so");
        auto create = reinterpret_cast<CreateInterfaceFn>(platform::find_export(module, "CreateInterface"));
        return create ? static_cast<IFFT*>(create(&IID_IFFT)) : nullptr;
    }();
    return fft;
}

void BM_ServiceRdft(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    IFFT* fft = service();
    if (!fft) {
        state.SkipWithError("no FFT service");
        return;
    }
    const std::vector<float> signal = signal_of(n);
    std::vector<float> data(n);
    for (auto _ : state) {
        // rdft is given only this one buffer, so the signal is copied back in before every
        // transform; the FFTW side times the same copy, so it cancels out of the comparison.
        std::memcpy(data.data(), signal.data(), n * sizeof(float));
        fft->rdft(n, 1, data.data());
        benchmark::DoNotOptimize(data.data());
    }
    // Items count samples, so the reported rate is samples per second and stays comparable across
    // sizes.
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_FftwPlanAlone(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<float> signal = signal_of(n);
    float* in = fftwf_alloc_real(n);
    fftwf_complex* out = fftwf_alloc_complex(n / 2 + 1);
    // The plan is made once, outside the timed loop, with FFTW_ESTIMATE so nothing is measured
    // while planning; out holds n/2+1 complex bins, for example 257 for n = 512.
    fftwf_plan plan = fftwf_plan_dft_r2c_1d(n, in, out, FFTW_ESTIMATE);
    for (auto _ : state) {
        std::memcpy(in, signal.data(), n * sizeof(float));
        fftwf_execute(plan);
        benchmark::DoNotOptimize(out);
    }
    fftwf_destroy_plan(plan);
    fftwf_free(in);
    fftwf_free(out);
    state.SetItemsProcessed(state.iterations() * n);
}

// A multiplier of 2 from 512 to 16384 gives six sizes: 512, 1024, 2048, 4096, 8192 and 16384.
BENCHMARK(BM_ServiceRdft)->RangeMultiplier(2)->Range(512, 16384);
BENCHMARK(BM_FftwPlanAlone)->RangeMultiplier(2)->Range(512, 16384);

}  // namespace
