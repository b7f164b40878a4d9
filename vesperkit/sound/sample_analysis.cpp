#include "vesperkit/sound/sample_analysis.h"

#include <cstdint>

namespace vesperkit::sound {
namespace {

// The products are taken in double and stored as float; both constants are exact in binary.
constexpr double kUnsigned8Scale = 0.0078125;          // 1 / 128
constexpr double kSigned16Scale = 0.000030517578125;  // 1 / 32768

float from_unsigned8(uint8_t b) { return static_cast<float>(b * kUnsigned8Scale - 1.0); }
float from_signed16(const uint8_t* p) {
    auto s = static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
    return static_cast<float>(s * kSigned16Scale);
}

// The address of element 0, but only when the array holds at least `needed` elements.
float* floats_of(IArray* array, int64_t needed) {
    if (!array || array->GetNumof() < needed) return nullptr;
    return static_cast<float*>(array->GetElement(0));
}

// A usable array: non-empty and with an address for its first element.
bool has_elements(IArray* array, int& count, float*& first) {
    if (!array) return false;
    count = array->GetNumof();
    if (count < 1) return false;
    first = static_cast<float*>(array->GetElement(0));
    return first != nullptr;
}

}  // namespace

bool analyze_sample_data(IArray* left, IArray* right, IArray* data, int channels, int bits) {
    if (!data || !left || !right) return false;
    const int count = data->GetNumof();
    if (count < 1) return false;
    if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16)) return false;
    const auto* bytes = static_cast<const uint8_t*>(data->GetElement(0));
    if (!bytes) return false;

    const int64_t byte_count = int64_t{4} * count;
    const int64_t values = byte_count / (bits / 8);  // samples in the data, every channel together
    const int64_t per_channel = values / channels;
    float* out_left = floats_of(left, per_channel);
    // Mono never writes to the right array, but it must still be a real array.
    float* out_right = floats_of(right, channels == 2 ? per_channel : 0);
    if (!out_left || (channels == 2 && !out_right)) return false;

    auto sample = [&](int64_t i) { return bits == 8 ? from_unsigned8(bytes[i]) : from_signed16(bytes + 2 * i); };
    if (channels == 1) {
        for (int64_t i = 0; i < values; ++i) out_left[i] = sample(i);
    } else {
        // The data always holds whole frames: 4 bytes an element make an even number of samples.
        for (int64_t frame = 0; frame < per_channel; ++frame) {
            out_left[frame] = sample(2 * frame);
            out_right[frame] = sample(2 * frame + 1);
        }
    }
    return true;
}

int milliseconds_to_samples(int milliseconds, int samples_per_second) {
    const int64_t product = int64_t{milliseconds} * samples_per_second;
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(product / 1000)));
}

void hanning_window(IFFT* fft, IArray* samples) {
    int count = 0;
    float* first = nullptr;
    if (fft && has_elements(samples, count, first)) fft->hanning_window(count, first);
}

void rdft(IFFT* fft, IArray* samples) {
    int count = 0;
    float* first = nullptr;
    if (fft && has_elements(samples, count, first)) fft->rdft(count, 1, first);
}

}  // namespace vesperkit::sound
