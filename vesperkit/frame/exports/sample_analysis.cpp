// Exports of the sample analysis: channel floats from music sample bytes, time to sample counts, and
// the FFT service's window and transform on a script float array.
#include "vesperkit/exports.h"
#include "vesperkit/frame/started_root.h"
#include "vesperkit/sound/sample_analysis.h"

using vesperkit::frame::with_started_root;

int Music_AnalyzeSampleData(IArray* left, IArray* right, IArray* data, int channels, int bits) {
    return with_started_root(0, [&](CTARN&) {
        return vesperkit::sound::analyze_sample_data(left, right, data, channels, bits) ? 1 : 0;
    });
}

int Music_MillisecondsToSamples(int milliseconds, int samples_per_second) {
    return with_started_root(0, [&](CTARN&) {
        return vesperkit::sound::milliseconds_to_samples(milliseconds, samples_per_second);
    });
}

void FFT_hanning_window(IArray* samples) {
    with_started_root([&](CTARN& root) { vesperkit::sound::hanning_window(root.fft(), samples); });
}

void FFT_rdft(IArray* samples) {
    with_started_root([&](CTARN& root) { vesperkit::sound::rdft(root.fft(), samples); });
}
