// The sample-analysis exports on the reference host: nothing before the engine starts, then the
// conversions and the host's FFT service on script float arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "support/engine_host.h"
#include "support/script_values.h"

namespace {

using test_support::EngineHost;
using test_support::ScriptIntArray;

// The float bits are copied unchanged into int slots and tagged as a float array; the copy is
// skipped when empty because memcpy must not get the null data() of an empty vector.
ScriptIntArray floats(const std::vector<float>& values) {
    std::vector<int> bits(values.size());
    if (!values.empty()) std::memcpy(bits.data(), values.data(), values.size() * 4);
    return ScriptIntArray(bits, kScriptFloat);
}

float at(ScriptIntArray& array, int index) {
    float value;
    std::memcpy(&value, &array.values()[index], 4);
    return value;
}

TEST(SampleAnalysisExports, AnswerNothingBeforeTheEngineStarts) {
    EngineHost engine;
    ASSERT_TRUE(engine.loaded());
    // The data and outputs are valid, so any zero answer comes from the engine not being started.
    ScriptIntArray data({0x7F800080}), left = floats({9, 9, 9, 9}), right = floats({});
    EXPECT_EQ(engine.vk.Music_AnalyzeSampleData(&left, &right, &data, 1, 8), 0);
    EXPECT_EQ(engine.vk.Music_MillisecondsToSamples(1000, 44100), 0);
    engine.vk.FFT_rdft(&left);
    engine.vk.FFT_hanning_window(&left);
    // The FFT calls leave the array untouched before init: the first value is still 9.
    EXPECT_EQ(at(left, 0), 9.0f);
}

TEST(SampleAnalysisExports, ConvertAndTransformThroughTheHostsService) {
    EngineHost engine;
    ASSERT_TRUE(engine.init());
    EXPECT_EQ(engine.vk.Music_MillisecondsToSamples(1000, 44100), 44100);
    // -1 ms is -44.1 samples, truncated toward zero to -44.
    EXPECT_EQ(engine.vk.Music_MillisecondsToSamples(-1, 44100), -44);

    // Bytes 0x00, 0x80, 0xFF, 0x40 as 8-bit stereo.
    ScriptIntArray data({0x40FF8000}), left = floats({0, 0}), right = floats({0, 0});
    // The int 0x40FF8000 stores bytes 0x00, 0x80, 0xFF, 0x40 in little-endian order; 8-bit stereo
    // sends bytes 0 and 2 left and 1 and 3 right, each as b / 128 - 1: 0x00 to -1, 0xFF to
    // 0.9921875, 0x80 to 0, 0x40 to -0.5.
    ASSERT_EQ(engine.vk.Music_AnalyzeSampleData(&left, &right, &data, 2, 8), 1);
    EXPECT_EQ(at(left, 0), -1.0f);
    EXPECT_EQ(at(right, 0), 0.0f);
    EXPECT_EQ(at(left, 1), 0.9921875f);
    EXPECT_EQ(at(right, 1), -0.5f);

    // A cosine at bin 3 of 64 lands in slot 6 as n / 2.
    const int n = 64;
    std::vector<float> tone(n);
    for (int j = 0; j < n; ++j) tone[j] = static_cast<float>(std::cos(2.0 * std::numbers::pi * 3 * j / n));
    ScriptIntArray spectrum = floats(tone);
    engine.vk.FFT_rdft(&spectrum);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(at(spectrum, i), i == 6 ? 32.0f : 0.0f, 1e-3f) << i;

    ScriptIntArray window = floats({4, 4, 4});
    // Three points weigh 0, 1, 0, so the 4s become 0, 4, 0.
    engine.vk.FFT_hanning_window(&window);
    EXPECT_EQ(at(window, 0), 0.0f);
    EXPECT_EQ(at(window, 1), 4.0f);
    EXPECT_EQ(at(window, 2), 0.0f);

    // Empty and null arrays must go through without reaching the service and without an error
    // report.
    ScriptIntArray empty = floats({});
    engine.vk.FFT_rdft(&empty);
    engine.vk.FFT_hanning_window(&empty);
    engine.vk.FFT_rdft(nullptr);
    EXPECT_TRUE(engine.errors().empty());
}

}  // namespace
