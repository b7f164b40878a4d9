#include "fft.h"

#include <fftw3.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace host {

struct FFT::Plans {
    ~Plans() {
        if (forward) fftwf_destroy_plan(forward);
        if (inverse) fftwf_destroy_plan(inverse);
        fftwf_free(real);
        fftwf_free(spectrum);
    }
    float* real = nullptr;              // n floats
    fftwf_complex* spectrum = nullptr;  // n / 2 + 1 bins
    fftwf_plan forward = nullptr;
    fftwf_plan inverse = nullptr;
};

namespace {

bool is_power_of_two(int n) { return n > 0 && (n & (n - 1)) == 0; }

// A packed spectrum back into FFTW's n / 2 + 1 bins.
void unpack(const float* data, fftwf_complex* bins, int half, size_t pairs_bytes) {
    bins[0][0] = data[0];
    bins[0][1] = 0.0f;
    std::memcpy(bins + 1, data + 2, pairs_bytes);
    bins[half][0] = data[1];
    bins[half][1] = 0.0f;
}

}  // namespace

FFT::~FFT() {
    for (auto& entry : plans_) delete entry.second;
}

FFT::Plans* FFT::plans_for(int n) {
    auto found = plans_.find(n);
    if (found != plans_.end()) return found->second;
    auto* plans = new Plans;
    plans->real = fftwf_alloc_real(static_cast<size_t>(n));
    plans->spectrum = fftwf_alloc_complex(static_cast<size_t>(n / 2 + 1));
    if (plans->real && plans->spectrum) {
        // FFTW_ESTIMATE plans without running trial transforms, so the first call of a size stays
        // cheap and never overwrites the buffers while planning.
        plans->forward = fftwf_plan_dft_r2c_1d(n, plans->real, plans->spectrum, FFTW_ESTIMATE);
        plans->inverse = fftwf_plan_dft_c2r_1d(n, plans->spectrum, plans->real, FFTW_ESTIMATE);
    }
    if (!plans->forward || !plans->inverse) {
        delete plans;
        return nullptr;
    }
    plans_.emplace(n, plans);
    return plans;
}

void FFT::rdft(int n, int direction, float* data) {
    if (!data || n < 2 || !is_power_of_two(n) || (direction != 1 && direction != -1)) return;
    Plans* plans = plans_for(n);
    if (!plans) return;
    const int half = n / 2;
    fftwf_complex* bins = plans->spectrum;
    // The plans were made on 16-byte aligned buffers; an array with the same alignment is handed to
    // FFTW as it is, any other goes through the plan's own buffer.
    const bool direct = fftwf_alignment_of(data) == fftwf_alignment_of(plans->real);
    // Bins 1 to n/2 - 1 are (re, im) pairs, laid out exactly as the packed array keeps them from
    // index 2; bins 0 and n/2 have no imaginary part, so both real parts share the first pair.
    const size_t pairs_bytes = static_cast<size_t>(n - 2) * sizeof(float);
    if (direction == 1) {
        if (direct) {
            fftwf_execute_dft_r2c(plans->forward, data, bins);
        } else {
            std::memcpy(plans->real, data, static_cast<size_t>(n) * sizeof(float));
            fftwf_execute(plans->forward);
        }
        const float nyquist = bins[half][0];
        data[0] = bins[0][0];
        std::memcpy(data + 2, bins + 1, pairs_bytes);
        data[1] = nyquist;
    } else {
        unpack(data, bins, half, pairs_bytes);
        if (direct) {
            fftwf_execute_dft_c2r(plans->inverse, bins, data);
        } else {
            fftwf_execute(plans->inverse);
            std::memcpy(data, plans->real, static_cast<size_t>(n) * sizeof(float));
        }
    }
}

void FFT::hanning_window(int n, float* data) {
    if (!data || n < 2) return;
    const double step = 2.0 * std::numbers::pi / (n - 1);
    for (int j = 0; j < n; ++j) data[j] = static_cast<float>(data[j] * (0.5 - 0.5 * std::cos(step * j)));
}

}  // namespace host
