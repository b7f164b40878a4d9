/*
 * Pulls an interleaved stereo block out of the shared host mixer and reduces it to its largest
 * absolute sample or its root-mean-square level.
 */
#pragma once
// Measures of a rendered stereo block, in 16-bit sample units.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "host/audio_mixer.h"

namespace audio_test {

inline std::vector<int16_t> render(size_t frames) {
    std::vector<int16_t> out(frames * 2);
    host::mixer().render(out.data(), frames);
    return out;
}

inline int peak(const std::vector<int16_t>& samples) {
    int p = 0;
    // Widening to int before std::abs lets -32768 give 32768.
    for (int16_t s : samples) p = std::max(p, std::abs(int{s}));
    return p;
}

inline double rms(const std::vector<int16_t>& samples) {
    double sum = 0;
    for (int16_t s : samples) sum += static_cast<double>(s) * s;
    // An empty block gives 0 instead of dividing by zero.
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

}  // namespace audio_test
