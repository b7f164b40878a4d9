// The host's sink for streamed sound (a movie's sound track): queued from one thread, played by the
// mixer at the attenuation last set, a new format starting afresh, the queue bounded, and the host
// installing it for the plug-ins.
#include <gtest/gtest.h>

#include <thread>

#include "audio_measure.h"
#include "host/reference_host.h"
#include "host/sound_file_writer.h"
#include "host/stream_sink.h"
#include "platform/faults.h"
#include "platform/media.h"

namespace {

using audio_test::peak;
using audio_test::render;
using audio_test::rms;

std::vector<int16_t> ramp(size_t samples, int16_t step) {
    std::vector<int16_t> out(samples);
    for (size_t i = 0; i < samples; ++i) out[i] = static_cast<int16_t>(static_cast<int64_t>(i) * step % 32000);
    return out;
}

TEST(StreamSink, AttenuationsBecomeGains) {
    struct Row {
        int hundredths;
        float gain;
    } rows[] = {{0, 1.0f}, {500, 1.0f}, {-602, 0.50003f}, {-2000, 0.1f}, {-6000, 0.001f}, {-10000, 0.0f}, {-20000, 0.0f}};
    for (const Row& r : rows) EXPECT_NEAR(host::attenuation_gain(r.hundredths), r.gain, 1e-5) << r.hundredths;
}

TEST(StreamSink, PlaysWhatIsWrittenAtTheMixersRateSampleForSample) {
    host::StreamSink& sink = host::stream_sink();
    ASSERT_TRUE(sink.Open(host::kMixRate, 2));
    sink.SetAttenuation(0);
    const std::vector<int16_t> first = ramp(2000, 13);
    // Written from another thread, as the media pipeline's streaming thread does.
    std::thread([&] { sink.Write(first.data(), 1000); }).join();
    EXPECT_EQ(sink.queued_frames(), 1000u);
    EXPECT_EQ(render(600), std::vector<int16_t>(first.begin(), first.begin() + 1200));
    sink.SetAttenuation(-10000);
    EXPECT_EQ(peak(render(400)), 0) << "silenced, and the rest of the queue is used up";
    EXPECT_EQ(sink.queued_frames(), 0u);
    sink.SetAttenuation(0);
    sink.Close();
    EXPECT_EQ(peak(render(100)), 0) << "ran dry: silence";

    // Mono is played on both sides.
    ASSERT_TRUE(sink.Open(host::kMixRate, 1));
    const int16_t mono[] = {100, -200, 300};
    sink.Write(mono, 3);
    EXPECT_EQ(render(3), (std::vector<int16_t>{100, 100, -200, -200, 300, 300}));
    sink.Close();
}

TEST(StreamSink, ANewFormatDropsWhatTheLastOneLeftAndIsResampled) {
    host::StreamSink& sink = host::stream_sink();
    ASSERT_TRUE(sink.Open(host::kMixRate, 2));
    const std::vector<int16_t> left_over = ramp(200, 7);
    sink.Write(left_over.data(), 100);
    sink.Close();
    // The same format continues the stream (a movie resumed after a stop).
    ASSERT_TRUE(sink.Open(host::kMixRate, 2));
    EXPECT_EQ(sink.queued_frames(), 100u);
    // Another format starts afresh.
    ASSERT_TRUE(sink.Open(22050, 1));
    EXPECT_EQ(sink.queued_frames(), 0u);
    const std::vector<int16_t> tone = host::sine_wave(440, 0.6, 22050, 1, 22050 / 2);
    sink.Write(tone.data(), static_cast<int>(tone.size()));
    const std::vector<int16_t> mixed = render(host::kMixRate / 2 - 2000);
    const std::vector<int16_t> steady(mixed.begin() + 2000, mixed.end());
    const double want_peak = 0.6 * 32767;
    EXPECT_NEAR(peak(steady), want_peak, want_peak * 0.02);
    EXPECT_NEAR(rms(steady), want_peak / std::sqrt(2.0), want_peak * 0.02);
    sink.Close();
    render(host::kMixRate);
    EXPECT_EQ(sink.queued_frames(), 0u);

    EXPECT_FALSE(sink.Open(0, 1));
    EXPECT_FALSE(sink.Open(8000, 3));
}

TEST(StreamSink, KeepsAtMostItsLimitDroppingTheOldest) {
    host::StreamSink sink;  // not in the mixer: nothing takes from its queue
    constexpr int kRate = 8000;
    ASSERT_TRUE(sink.Open(kRate, 1));
    const size_t limit = size_t{host::StreamSink::kMaxQueuedSeconds} * kRate;
    std::vector<int16_t> block(kRate, 1);
    for (int second = 0; second < host::StreamSink::kMaxQueuedSeconds + 5; ++second) sink.Write(block.data(), kRate);
    EXPECT_EQ(sink.queued_frames(), limit);
    sink.Write(nullptr, 10);
    sink.Write(block.data(), -1);
    EXPECT_EQ(sink.queued_frames(), limit);
}

TEST(StreamSink, TheHostInstallsItUnlessItIsLeftOut) {
    {
        host::ReferenceHost host;
        EXPECT_EQ(platform::audio_sink(), &host::stream_sink());
    }
    EXPECT_EQ(platform::audio_sink(), nullptr);
    platform::fail("host.IAudioSink");
    {
        host::ReferenceHost host;
        EXPECT_EQ(platform::audio_sink(), nullptr);
    }
    platform::heal_all();
}

}  // namespace
