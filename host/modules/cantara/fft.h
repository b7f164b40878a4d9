#pragma once
// The FFT service on FFTW's single-precision plans. The packed layout, the directions and the
// window are described in docs/fft.md.
#include <map>

#include "host/ref_counted.h"
#include "interfaces/fft.h"

namespace host {

class FFT : public RefCounted<IFFT> {
public:
    FFT() : RefCounted("IFFT") {}
    ~FFT() override;
    FFT(const FFT&) = delete;
    FFT& operator=(const FFT&) = delete;

    void rdft(int n, int direction, float* data) override;
    void hanning_window(int n, float* data) override;

private:
    struct Plans;
    // Plans and their aligned buffers, one set per size, made on first use; planning costs far more
    // than a transform, and scripts analyse the same size frame after frame.
    Plans* plans_for(int n);
    std::map<int, Plans*> plans_;
};

}  // namespace host
