// Sample bytes to channel floats, time to samples, and what reaches the FFT service.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/script_values.h"
#include "vesperkit/sound/sample_analysis.h"

namespace {

using test_support::ScriptIntArray;
namespace sound = vesperkit::sound;

// Packs bytes four to an int, little-endian, as the music service fills the script's int array.
ScriptIntArray bytes_array(const std::vector<uint8_t>& bytes) {
    // Rounds the byte count up to whole ints; the vector starts zeroed, so the padding bytes of
    // the last int are 0.
    std::vector<int> ints((bytes.size() + 3) / 4);
    std::memcpy(ints.data(), bytes.data(), bytes.size());
    return ScriptIntArray(ints);
}

// The default fill of 42 marks every slot the conversion did not write.
ScriptIntArray float_array(int count, float fill = 42.0f) {
    int bits;
    std::memcpy(&bits, &fill, 4);
    return ScriptIntArray(std::vector<int>(count, bits), kScriptFloat);
}

float float_at(ScriptIntArray& array, int index) {
    float value;
    std::memcpy(&value, &array.values()[index], 4);
    return value;
}

TEST(SampleAnalysis, EightBitRampGivesExactFloats) {
    std::vector<uint8_t> ramp(256);
    for (int i = 0; i < 256; ++i) ramp[i] = static_cast<uint8_t>(i);
    ScriptIntArray data = bytes_array(ramp);

    ScriptIntArray left = float_array(256), right = float_array(0);
    ASSERT_TRUE(sound::analyze_sample_data(&left, &right, &data, 1, 8));
    // Each unsigned byte b maps to b / 128 - 1, so 0 gives -1, 128 gives 0 and 255 gives
    // 0.9921875.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(float_at(left, i), i / 128.0f - 1.0f) << i;
    EXPECT_EQ(float_at(left, 0), -1.0f);
    EXPECT_EQ(float_at(left, 128), 0.0f);
    EXPECT_EQ(float_at(left, 255), 0.9921875f);

    ScriptIntArray stereo_left = float_array(128), stereo_right = float_array(128);
    // In 8-bit stereo the even bytes go left and the odd bytes right, 128 values a side from 256
    // bytes.
    ASSERT_TRUE(sound::analyze_sample_data(&stereo_left, &stereo_right, &data, 2, 8));
    for (int i = 0; i < 128; ++i) {
        EXPECT_EQ(float_at(stereo_left, i), (2 * i) / 128.0f - 1.0f) << i;
        EXPECT_EQ(float_at(stereo_right, i), (2 * i + 1) / 128.0f - 1.0f) << i;
    }
}

TEST(SampleAnalysis, SixteenBitRampGivesExactFloats) {
    // A ramp over the whole signed range in steps of 257, with both extremes.
    std::vector<int16_t> samples;
    // 257 * 255 = 65535, so the 256 steps run from -32768 exactly to 32767, and the extra push
    // repeats 32767; 257 samples are padded to 260, which is 520 bytes or 130 whole ints, with
    // complete stereo pairs.
    for (int s = -32768; s <= 32767; s += 257) samples.push_back(static_cast<int16_t>(s));
    samples.push_back(32767);
    if (samples.size() % 4) samples.resize(samples.size() + 4 - samples.size() % 4, 0);
    std::vector<uint8_t> bytes;
    for (int16_t s : samples) {
        // Writes each sample low byte first, matching the little-endian packing the conversion
        // reads.
        bytes.push_back(static_cast<uint8_t>(s & 0xFF));
        bytes.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
    }
    ScriptIntArray data = bytes_array(bytes);
    const int n = static_cast<int>(data.values().size());

    // Each int holds two 16-bit samples, so mono needs 2n floats.
    ScriptIntArray mono = float_array(2 * n), unused = float_array(0);
    ASSERT_TRUE(sound::analyze_sample_data(&mono, &unused, &data, 1, 16));
    // Each sample s maps to s / 32768, so -32768 gives exactly -1 and 32767 gives
    // 0.999969482421875.
    for (size_t i = 0; i < samples.size(); ++i) EXPECT_EQ(float_at(mono, i), samples[i] / 32768.0f) << i;
    EXPECT_EQ(float_at(mono, 0), -1.0f);
    EXPECT_EQ(float_at(mono, 256), 0.999969482421875f);

    // Stereo: n values a side.
    ScriptIntArray left = float_array(n), right = float_array(n);
    ASSERT_TRUE(sound::analyze_sample_data(&left, &right, &data, 2, 16));
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(float_at(left, i), samples[2 * i] / 32768.0f) << i;
        EXPECT_EQ(float_at(right, i), samples[2 * i + 1] / 32768.0f) << i;
    }
}

// Every refusal leaves both outputs as they were, including outputs too short for the data: the
// conversion must never write past the script's arrays.
TEST(SampleAnalysis, RefusesWithoutWriting) {
    // Every byte is 0x80, so any written value is nonzero and would break the comparisons below.
    ScriptIntArray data = bytes_array(std::vector<uint8_t>(400, 0x80));  // 100 ints
    ScriptIntArray empty_data;
    struct Case {
        const char* why;
        ScriptIntArray* data;
        int left_size, right_size, channels, bits;
    };
    // 100 ints of data need 400 floats for mono 8-bit, 200 for mono 16-bit, 200 a side for stereo
    // 8-bit and 100 a side for stereo 16-bit; each short case is one float under.
    for (Case c : {Case{"empty data", &empty_data, 400, 400, 1, 8}, Case{"3 channels", &data, 400, 400, 3, 16},
                   Case{"0 channels", &data, 400, 400, 0, 16}, Case{"24 bits", &data, 400, 400, 2, 24},
                   Case{"mono 8-bit left short", &data, 399, 0, 1, 8}, Case{"mono 16-bit left short", &data, 199, 0, 1, 16},
                   Case{"stereo 8-bit right short", &data, 200, 199, 2, 8},
                   Case{"stereo 16-bit left short", &data, 99, 100, 2, 16}}) {
        SCOPED_TRACE(c.why);
        ScriptIntArray left = float_array(c.left_size), right = float_array(c.right_size);
        std::vector<int> left_before = left.values(), right_before = right.values();
        EXPECT_FALSE(sound::analyze_sample_data(&left, &right, c.data, c.channels, c.bits));
        EXPECT_EQ(left.values(), left_before);
        EXPECT_EQ(right.values(), right_before);
    }
    ScriptIntArray left = float_array(400);
    // A null output is refused even when the mono conversion would not write to it.
    EXPECT_FALSE(sound::analyze_sample_data(&left, nullptr, &data, 1, 8));
    EXPECT_FALSE(sound::analyze_sample_data(nullptr, &left, &data, 1, 8));

    // Exactly long enough is fine: stereo 16-bit data of 100 ints fills 100 a side.
    ScriptIntArray exact_left = float_array(100), exact_right = float_array(100);
    EXPECT_TRUE(sound::analyze_sample_data(&exact_left, &exact_right, &data, 2, 16));
    // 0x8080 read as int16 is -32640, so the last right value is -0.99609375.
    EXPECT_EQ(float_at(exact_right, 99), static_cast<int16_t>(0x8080) / 32768.0f);
}

TEST(SampleAnalysis, MillisecondsToSamplesTruncatesIn64Bits) {
    struct Case {
        int ms, rate, samples;
    };
    // 1 ms at 44.1 kHz is 44.1 samples, truncated to 44; -1 ms truncates toward zero to -44.
    for (Case c : {Case{1000, 44100, 44100}, Case{1, 44100, 44}, Case{-1, 44100, -44}, Case{0, 48000, 0},
                   Case{100000, 48000, 4800000},
                   // 2^31 - 1 ms at 48 kHz does not fit 32 bits until divided; the low 32 bits are kept.
                   Case{2147483647, 48000, static_cast<int>(static_cast<uint32_t>(int64_t{2147483647} * 48000 / 1000))}}) {
        EXPECT_EQ(sound::milliseconds_to_samples(c.ms, c.rate), c.samples) << c.ms << " ms at " << c.rate;
    }
}

// Records what reaches the service.
class RecordingFft : public IFFT {
public:
    int AddRef() override { return 1; }
    int Release() override { return 1; }
    void rdft(int n, int direction, float* data) override { calls.push_back({"rdft", n, direction, data}); }
    void hanning_window(int n, float* data) override { calls.push_back({"hanning", n, 0, data}); }
    struct Call {
        std::string what;
        int n, direction;
        float* data;
    };
    std::vector<Call> calls;
};

TEST(SampleAnalysis, FftExportsPassTheWholeArrayAndNeverAnEmptyOne) {
    RecordingFft fft;
    ScriptIntArray samples = float_array(512), empty = float_array(0);
    sound::hanning_window(&fft, &samples);
    sound::rdft(&fft, &samples);
    sound::hanning_window(&fft, &empty);
    sound::rdft(&fft, &empty);
    sound::rdft(&fft, nullptr);
    sound::rdft(nullptr, &samples);
    // Only the two calls on the 512-float array reach the service: the empty array, the null array
    // and the null service add none.
    ASSERT_EQ(fft.calls.size(), 2u);
    auto* first = reinterpret_cast<float*>(samples.values().data());
    EXPECT_EQ(fft.calls[0].what, "hanning");
    EXPECT_EQ(fft.calls[0].n, 512);
    // The service gets the script array's own storage, so the transform works in place on the
    // script's data.
    EXPECT_EQ(fft.calls[0].data, first);
    EXPECT_EQ(fft.calls[1].what, "rdft");
    EXPECT_EQ(fft.calls[1].n, 512);
    // Direction 1 is what the conversion always passes for the forward transform.
    EXPECT_EQ(fft.calls[1].direction, 1);
    EXPECT_EQ(fft.calls[1].data, first);
}

}  // namespace
