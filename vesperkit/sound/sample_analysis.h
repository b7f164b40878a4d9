#pragma once
// Sample analysis for scripts: raw music sample bytes to channel floats, the FFT service's window and
// transform on a script float array, and time to sample counts. The FFT service is passed in, so the
// exports can hand over whatever the root acquired (or null when it has none).
#include "interfaces/fft.h"
#include "interfaces/script_values.h"

namespace vesperkit::sound {

// Converts the PCM bytes held in `data`'s ints (4 bytes an element, little-endian, interleaved
// frames) into floats in [-1, 1): 8-bit samples are unsigned (b / 128 - 1), 16-bit ones signed
// (s / 32768). Mono fills `left`; stereo alternates left and right. False, with nothing written,
// for an empty `data`, a channel count other than 1 or 2, a depth other than 8 or 16, a missing
// array, or an output array shorter than the values it would receive.
bool analyze_sample_data(IArray* left, IArray* right, IArray* data, int channels, int bits);

// ms × rate / 1000 in 64 bits, truncated toward zero; the low 32 bits of the quotient.
int milliseconds_to_samples(int milliseconds, int samples_per_second);

// The service's window and forward real transform on the array's floats, in place. Nothing
// happens without a service or for an empty array.
void hanning_window(IFFT* fft, IArray* samples);
void rdft(IFFT* fft, IArray* samples);

}  // namespace vesperkit::sound
